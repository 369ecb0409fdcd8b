// The analysis settings kept between runs of the program: what is written
// is read back whole, and a line that is damaged, out of range or unknown
// keeps the value the program had.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "analysis/analysis_settings.h"
#include "core/options.h"

using namespace kelta;

// The values set here differ from the defaults the next test expects, such as 5000 steps against
// 1000 and a norm of 0.0003 against 0.00001, so a reader that took nothing from the file would
// fail.
TEST(AnalysisSettings, WrittenValuesAreReadBack) {
    AnalysisDialogValues d;
    d.Kind = NonlinearDynamics;
    d.DynamicSteps = 5000;
    d.DynamicPrint = 10;
    d.Algorithm = 1;
    d.MassMatrix = 1;
    // Kept as text with a decimal comma; it must come back character for character, not as a
    // reformatted number.
    d.TimeStep = "0,0005";
    d.Coefficient1 = "0,2";
    d.NonlinearSteps = 40;
    d.Frequencies = 5;
    d.Input = "/m/Rama.ZIV"; // the files belong to a model: not kept
    OptionsSettings o;
    o.NonlinearIteration = 0;
    o.NonlinearIterationLimit = 350;
    o.StopWhenExceeded = true;
    o.NonlinearNorm = 0.0003;
    o.ElasticMatrix = 1;

    QTemporaryDir dir;
    const QString path = dir.filePath(AnalysisSettingsName);
    QString reason;
    ASSERT_TRUE(WriteAnalysisSettings(path, d, o, 1, reason)) << reason.toStdString();
    // Fresh structures, so a match below can come only from the file.
    AnalysisDialogValues d2;
    OptionsSettings o2;
    ASSERT_TRUE(ReadAnalysisSettings(path, d2, o2));
    EXPECT_EQ(d2.Kind, NonlinearDynamics);
    EXPECT_EQ(d2.DynamicSteps, 5000);
    EXPECT_EQ(d2.DynamicPrint, 10);
    EXPECT_EQ(d2.Algorithm, 1);
    EXPECT_EQ(d2.MassMatrix, 1);
    EXPECT_EQ(d2.TimeStep, "0,0005");
    EXPECT_EQ(d2.Coefficient1, "0,2");
    EXPECT_EQ(d2.NonlinearSteps, 40);
    EXPECT_EQ(d2.Frequencies, 5);
    EXPECT_TRUE(d2.Input.isEmpty());
    EXPECT_EQ(o2.NonlinearIteration, 0);
    EXPECT_EQ(o2.NonlinearIterationLimit, 350);
    EXPECT_TRUE(o2.StopWhenExceeded);
    // Allows a difference of only a few units in the last place, so the file must carry the norm
    // with nearly full double precision.
    EXPECT_DOUBLE_EQ(o2.NonlinearNorm, 0.0003);
    EXPECT_EQ(o2.ElasticMatrix, 1);
    // A file that is not there changes nothing.
    EXPECT_FALSE(ReadAnalysisSettings(dir.filePath("none.cfg"), d2, o2));
}

TEST(AnalysisSettings, BadLinesKeepWhatThereWas) {
    // Each entry has one fault: a value just past a limit (1000001 steps), text that is no number,
    // a number too large (1e99), a missing key or "=", an unknown key, or a flag of 2.
    const char* lines[] = {
        "Kind=6",
        "Kind=-1",
        "Kind=x",
        "DynamicSteps=0",
        "DynamicSteps=1000001",
        "TimeStep=abc",
        "TimeStep=1e99",
        "Algorithm=3",
        "Kind",
        "=3",
        "Unknown=1",
        "StopWhenExceeded=2",
        "NonlinearNorm=0",
        "NonlinearNorm=-1",
        "NonlinearIterationLimit=0",
    };
    // New structures on each pass keep one line's effect from hiding another's.
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        AnalysisDialogValues d;
        OptionsSettings o;
        EXPECT_EQ(ReadAnalysisSettingsText(QByteArray(line) + "\r\n", d, o), 0);
        // These are the defaults; changing one in the structures means changing it here too.
        EXPECT_EQ(d.Kind, LinearStatics);
        EXPECT_EQ(d.DynamicSteps, 1000);
        EXPECT_EQ(d.TimeStep, "0,001");
        EXPECT_EQ(d.Algorithm, 0);
        EXPECT_FALSE(o.StopWhenExceeded);
        EXPECT_DOUBLE_EQ(o.NonlinearNorm, 0.00001);
        EXPECT_EQ(o.NonlinearIterationLimit, 200);
    }
}
