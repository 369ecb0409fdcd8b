// What scripts/run.sh builds before the program starts: the programs a user
// runs, and none of the tests or benchmarks (which made the first start take
// many minutes). Read from the build system's own target graph.

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

TEST(ProgramBuild, RunScriptBuildsOnlyThePrograms) {
    QFile script(QStringLiteral(KELTA_SOURCE_DIR "/scripts/run.sh"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("--target kelta_programs")));

    // The Makefile generator writes each target's dependencies as
    // "<dir>/<name>.dir/all: <dir>/<other>.dir/all" lines.
    QFile graph(QStringLiteral(KELTA_BINARY_DIR "/CMakeFiles/Makefile2"));
    if (!graph.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no Makefile target graph in this build";
    QMap<QString, QStringList> deps;
    const QRegularExpression rule(QStringLiteral("^(\\S+)\\.dir/all: (\\S+)\\.dir/all$"));
    for (const QByteArray& line : graph.readAll().split('\n')) {
        const QRegularExpressionMatch m = rule.match(QString::fromUtf8(line));
        if (m.hasMatch()) deps[m.captured(1).section('/', -1)] << m.captured(2).section('/', -1);
    }
    ASSERT_TRUE(deps.contains(QStringLiteral("kelta_programs")));
    QSet<QString> built;
    QStringList todo{QStringLiteral("kelta_programs")};
    while (!todo.isEmpty()) {
        const QString t = todo.takeLast();
        if (built.contains(t)) continue;
        built.insert(t);
        todo << deps.value(t);
    }
    for (const char* program : {"kelta", "modul264_program", "modul1"})
        EXPECT_TRUE(built.contains(QString::fromLatin1(program))) << program;
    for (const QString& t : built) {
        EXPECT_FALSE(t.startsWith(QStringLiteral("bench_"))) << t.toStdString();
        EXPECT_FALSE(t.startsWith(QStringLiteral("test_"))) << t.toStdString();
    }
}

} // namespace
