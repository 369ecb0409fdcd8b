// The run's parameters as the module reads them from "AST1.TMP", for each
// analysis kind, and the spectral input written from an accelerogram.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

#include "analysis/module_run.h"
#include "analysis/run_parameters.h"
#include "analysis/run_watch.h"
#include "core/options.h"

namespace kelta {
namespace {

// One real of the parameter file: 23 columns, a blank before it.
QString R(const char* mantissaAndExponent) {
    return QStringLiteral("  ") + QString::fromLatin1(mantissaAndExponent);
}
const char* Zero = "0.00000000000000E+0000";

// An accelerogram of three samples at path.
bool WriteAccelerogram(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("0.0 1.0\n0.1 2.0\n0.2 3.0\n") > 0;
}

TEST(RunParameters, ParameterFilePerKind) {
    struct Case {
        const char* Name;
        AnalysisDialogValues Values;
        OptionsSettings Options;
        int Language;
        const char* Integers;               // i1..i16, each followed by a blank
        std::array<const char*, 7> Reals;   // r1..r7
    };
    std::vector<Case> cases;
    {
        // Linear statics writes i1 = i2 = i10 = i13 = 0 whatever the options say.
        Case c{"linear statics", {}, {}, 1, "", {}};
        c.Values.Kind = LinearStatics;
        c.Options.StiffnessMatrix = 0;
        c.Options.NonlinearIteration = 2;
        c.Options.Solving = 1;
        c.Options.IterativeMethod = 1;
        c.Integers = "0 0 0 0 100 200 4 0 0 0 0 0 0 1 0 1 ";
        c.Reals = {Zero, Zero, Zero, Zero, "1.00000000000000E-0004", "1.00000000000000E-0005", Zero};
        cases.push_back(c);
    }
    {
        // The nonlinear iteration limit 200 with "STOP" ticked is written as -200.
        Case c{"nonlinear statics", {}, {}, 0, "", {}};
        c.Values.Kind = NonlinearStatics;
        c.Values.NonlinearSteps = 25;
        c.Values.NonlinearPrint = 5;
        c.Options.StopWhenExceeded = true;
        c.Options.ElasticMatrix = 1;
        c.Options.Optimisation = 1;
        c.Integers = "0 1 25 5 100 -200 0 0 0 2 0 1 2 1 1 0 ";
        c.Reals = {Zero, Zero, Zero, Zero, "1.00000000000000E-0004", "1.00000000000000E-0005", Zero};
        cases.push_back(c);
    }
    {
        // Newmark is 2 in linear dynamics.
        Case c{"linear dynamics, Newmark", {}, {}, 0, "", {}};
        c.Values.Kind = LinearDynamics;
        c.Values.Algorithm = 1;
        c.Values.MassMatrix = 1;
        c.Values.Coefficient1 = "0,5";
        c.Values.Coefficient2 = "0,25";
        c.Values.StartTime = "1,5";
        c.Integers = "1 2 1000 1 100 200 0 0 0 0 1 0 0 1 0 0 ";
        c.Reals = {"1.00000000000000E-0003", "1.50000000000000E+0000", "5.00000000000000E-0001",
                   "2.50000000000000E-0001", "1.00000000000000E-0004", "1.00000000000000E-0005", Zero};
        cases.push_back(c);
    }
    {
        // and 4 in nonlinear dynamics, which keeps the nonlinear options.
        Case c{"nonlinear dynamics, Newmark", {}, {}, 0, "", {}};
        c.Values.Kind = NonlinearDynamics;
        c.Values.Algorithm = 1;
        c.Values.DynamicSteps = 500;
        c.Values.DynamicPrint = 10;
        c.Integers = "1 4 500 10 100 200 0 0 0 2 0 0 2 1 0 0 ";
        c.Reals = {"1.00000000000000E-0003", Zero, Zero, Zero, "1.00000000000000E-0004", "1.00000000000000E-0005", Zero};
        cases.push_back(c);
    }
    {
        // The modal algorithm is 5: the two coefficients are the damping
        // decrement and the iteration precision.
        Case c{"modal dynamics", {}, {}, 0, "", {}};
        c.Values.Kind = LinearDynamics;
        c.Values.Algorithm = 2;
        c.Values.ModalVectors = 3;
        c.Values.ModalIterations = 40;
        c.Values.Coefficient1 = "0,05";
        c.Values.Coefficient2 = "0,00001";
        c.Integers = "1 5 1000 1 100 200 0 40 3 0 0 0 0 1 0 0 ";
        c.Reals = {"1.00000000000000E-0003", Zero, Zero, "5.00000000000000E-0002", "1.00000000000000E-0004",
                   "1.00000000000000E-0005", "1.00000000000000E-0005"};
        cases.push_back(c);
    }
    {
        Case c{"eigenproblem", {}, {}, 0, "", {}};
        c.Values.Kind = Eigenproblem;
        c.Values.Frequencies = 5;
        c.Values.EigenMassMatrix = 1;
        c.Values.EigenIterations = 30;
        c.Values.EigenPrecision = "0,0001";
        c.Integers = "1 0 0 0 100 200 0 30 5 0 1 0 0 1 0 0 ";
        c.Reals = {Zero, Zero, Zero, Zero, "1.00000000000000E-0004", "1.00000000000000E-0005", "1.00000000000000E-0004"};
        cases.push_back(c);
    }
    {
        // The spectral kind from 10 ms writes r1 = 0.01 and r5 = r6 = 0.
        Case c{"spectral", {}, {}, 0, "", {}};
        c.Values.Kind = Spectral;
        c.Integers = "2 0 0 0 100 200 0 0 0 0 0 0 0 1 0 0 ";
        c.Reals = {"1.00000000000000E-0002", "1.00000000000000E+0000", "1.00000000000000E-0002",
                   "5.00000000000000E-0002", Zero, Zero, Zero};
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto p = GatherRunParameters(c.Values, c.Options, c.Language);
        ASSERT_TRUE(p);
        QString line3 = QString::fromLatin1(c.Integers);
        for (size_t k = 0; k < 7; ++k) line3 += (k ? R(c.Reals[k]) : R(c.Reals[k]).mid(1));
        const QByteArray expected =
            (QString::fromUtf8("C:/Dane inżyniera/rama ćwiczenie.ZIV\r\nC:/Wyniki łuku/rama ćwiczenie.WYN\r\n") + line3 +
             "\r\n")
                .toUtf8();
        EXPECT_EQ(ParameterFileText(QString::fromUtf8("C:/Dane inżyniera/rama ćwiczenie.ZIV"),
                                    QString::fromUtf8("C:/Wyniki łuku/rama ćwiczenie.WYN"), *p),
                  expected);
    }
}

TEST(RunParameters, ARealThatDoesNotConvertStopsTheRun) {
    AnalysisDialogValues v;
    v.Kind = LinearDynamics;
    v.Algorithm = 0;
    v.TimeStep = "0,0x1";
    EXPECT_FALSE(GatherRunParameters(v, {}, 0));
    // Only the chosen kind's fields count.
    v.Kind = LinearStatics;
    EXPECT_TRUE(GatherRunParameters(v, {}, 0));

    QTemporaryDir dir;
    v.Kind = Spectral;
    v.Input = dir.filePath("acc.txt");
    v.Output = dir.filePath("acc.WYN");
    v.Multiplier = "jeden";
    ASSERT_TRUE(WriteAccelerogram(v.Input));
    const RunPreparation r = PrepareRun(v, {}, 1, 0);
    EXPECT_FALSE(r.Ready);
    EXPECT_EQ(r.Message, QString::fromUtf8("Błąd w parametrach !\nMnoznik = „jeden”: to nie jest liczba."));
    EXPECT_FALSE(QFile::exists(dir.filePath("acc.ZIV")));
}

// A field whose value single precision cannot hold (the module would read
// "inf", or 0 for a value too small) is refused naming the dialog's field,
// before anything is written; the edges of the range pass.
TEST(RunParameters, FieldsOutOfRangeAreRefusedNamingThem) {
    struct Case {
        int Kind;
        int Algorithm;
        QString AnalysisDialogValues::*Field;
        const char* Text;
        const char* Named; // the Polish message's second line
    };
    using V = AnalysisDialogValues;
    const Case cases[] = {
        {LinearDynamics, 1, &V::TimeStep, "1e39", "Krok calkowania = „1e39”: poza zakresem"},
        {LinearDynamics, 1, &V::StartTime, "-1e39", "Od chwili = „-1e39”: poza zakresem"},
        {LinearDynamics, 0, &V::Coefficient1, "1E39", "Wsp. tłum. masowego = „1E39”: poza zakresem"},
        {LinearDynamics, 1, &V::Coefficient2, "1e39", "Wsp. tłum. sztywnościowego = „1e39”: poza zakresem"},
        {LinearDynamics, 2, &V::Coefficient1, "1e39", "Dekrement tłumienia = „1e39”: poza zakresem"},
        {LinearDynamics, 2, &V::Coefficient2, "1e-39", "Dokładność iteracji = „1e-39”: poza zakresem"},
        {NonlinearDynamics, 1, &V::TimeStep, "3,5e38", "Krok calkowania = „3,5e38”: poza zakresem"},
        {Eigenproblem, 0, &V::EigenPrecision, "1e39", "Dokladnosc iteracji = „1e39”: poza zakresem"},
        {Eigenproblem, 0, &V::EigenPrecision, "1e-300", "Dokladnosc iteracji = „1e-300”: poza zakresem"},
        {Spectral, 0, &V::Multiplier, "1e39", "Mnoznik = „1e39”: poza zakresem"},
    };
    QTemporaryDir dir;
    const QString acc = dir.filePath("acc.txt");
    ASSERT_TRUE(WriteAccelerogram(acc));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Named);
        AnalysisDialogValues v;
        v.Kind = c.Kind;
        v.Algorithm = c.Algorithm;
        v.Input = acc;
        v.Output = dir.filePath("acc.WYN");
        v.*c.Field = QString::fromUtf8(c.Text);
        const RunPreparation r = PrepareRun(v, {}, 1, 0);
        EXPECT_FALSE(r.Ready);
        EXPECT_TRUE(
            r.Message.startsWith(QString::fromUtf8("Błąd w parametrach !\n") + QString::fromUtf8(c.Named)))
            << r.Message.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("acc.ZIV")));
    }
    AnalysisDialogValues v;
    v.Kind = LinearDynamics;
    v.Algorithm = 1;
    v.TimeStep = "1e39";
    QString fault;
    EXPECT_FALSE(GatherRunParameters(v, {}, 1, &fault));
    EXPECT_EQ(fault,
              "Integration step = \"1e39\": out of the program's number range (a value other than zero lies "
              "between 1.2e-38 and 3.4e38 in size).");
    for (const char* fits : {"3,4e38", "-3,4e38", "1,2e-38", "0", "0,0"}) {
        v.TimeStep = fits;
        const auto p = GatherRunParameters(v, {}, 0);
        ASSERT_TRUE(p) << fits;
        EXPECT_TRUE(std::isfinite(p->R[0])) << fits;
    }
}

TEST(RunParameters, PrepareRunRefusesBeforeWritingAnything) {
    struct Case {
        const char* Input;
        const char* Output;
        int Format;
        const char* Message;
    };
    const Case cases[] = {
        {"", "/x/out.WYN", 1, "Podaj zbiór danych"},
        {"/x/in.ZIV", "x", 1, "Podaj zbiór wynikowy"},
        // A SAP IV file is no input of our module.
        {"/x/in.ZIV", "/x/out.WYN", 2, "Zbiór danych nie jest w formacie modułu obliczeniowego."},
    };
    for (const Case& c : cases) {
        AnalysisDialogValues v;
        v.Input = c.Input;
        v.Output = c.Output;
        const RunPreparation r = PrepareRun(v, {}, c.Format, 0);
        EXPECT_FALSE(r.Ready);
        EXPECT_EQ(r.Message, QString::fromUtf8(c.Message));
    }
    // A name the parameter file cannot carry on its line: the spectral
    // input is not written from an accelerogram so named.
    QTemporaryDir dir;
    const QString accelerogram = dir.filePath("acc\nvictim.klt\n0.txt");
    ASSERT_TRUE(WriteAccelerogram(accelerogram));
    for (const auto& [input, output] : {std::pair{accelerogram, dir.filePath("acc.WYN")},
                                        std::pair{dir.filePath("acc.txt"), dir.filePath("a\rb.WYN")}}) {
        AnalysisDialogValues v;
        v.Kind = Spectral;
        v.Input = input;
        v.Output = output;
        const RunPreparation r = PrepareRun(v, {}, 1, 1);
        EXPECT_FALSE(r.Ready);
        EXPECT_EQ(r.Message, ParameterFileNameRefusal(input == accelerogram ? input : output, 1));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(accelerogram).fileName()});
    }
    AnalysisDialogValues v;
    v.Input = "/x/in.ZIV";
    v.Output = "/x/out.WYN";
    EXPECT_EQ(PrepareRun(v, {}, 2, 1).Message, "The input file is not in the computation module's format.");
    EXPECT_TRUE(PrepareRun(v, {}, 1, 1).Ready);
}

// The results never land on a file the run needs or the user keeps: the
// input (however spelt), the model beside it or the open model, a model file
// of any name, the parameter file. Nothing is written when refused.
TEST(RunParameters, PrepareRunRefusesAnOutputThatReplacesAFile) {
    QTemporaryDir dir;
    const QString input = dir.filePath("rama.ZIV");
    QFile f(input);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("    1\r\n");
    f.close();
    const QString params = dir.filePath("AST1.TMP");
    const QString open = dir.filePath("otwarty.wyn"); // the open model, named so
    struct Case {
        QString Output;
        QString Named;
    };
    const Case cases[] = {
        {input, input},
        {dir.path() + "/./rama.ZIV", input},
        {dir.filePath("RAMA.ziv"), input},
        {dir.filePath("rama.KLT"), dir.filePath("rama.KLT")},
        {open, open},
        {params, params},
        {dir.filePath("wyniki.klt"), dir.filePath("wyniki.klt")},
    };
    for (const Case& c : cases) {
        AnalysisDialogValues v;
        v.Input = input;
        v.Output = c.Output;
        const RunPreparation r = PrepareRun(v, {}, 1, 1, open, params);
        EXPECT_FALSE(r.Ready) << c.Output.toStdString();
        EXPECT_TRUE(r.Message.startsWith("The output file would replace the file ")) << r.Message.toStdString();
        EXPECT_TRUE(r.Message.contains(QFileInfo(c.Named).fileName(), Qt::CaseInsensitive)) << r.Message.toStdString();
    }
    // Nor the status file written beside the results, nor anything that is
    // no regular file: the module's rename would replace a device.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.WYN")).constData(), 0600), 0);
    QDir(dir.path()).mkdir("folder.WYN");
    const Case others[] = {
        {dir.filePath("error.tmp"), "would replace the file"},
        {dir.filePath("Error.TMP"), "would replace the file"},
        {QStringLiteral("/dev/null"), "is not a regular file"},
        {dir.filePath("pipe.WYN"), "is not a regular file"},
        {dir.filePath("folder.WYN"), "is not a regular file"},
    };
    for (const Case& c : others) {
        AnalysisDialogValues v;
        v.Input = input;
        v.Output = c.Output;
        const RunPreparation r = PrepareRun(v, {}, 1, 1, open, params);
        EXPECT_FALSE(r.Ready) << c.Output.toStdString();
        EXPECT_TRUE(r.Message.contains(c.Named)) << r.Message.toStdString();
        EXPECT_TRUE(r.Message.contains(c.Output)) << r.Message.toStdString();
    }
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
    AnalysisDialogValues v;
    v.Input = input;
    v.Output = dir.filePath("rama.WYN");
    EXPECT_TRUE(PrepareRun(v, {}, 1, 1, dir.filePath("rama.KLT"), params).Ready);
    // A spectral input written from an accelerogram is the run's input too.
    v.Kind = Spectral;
    v.Input = dir.filePath("acc.txt");
    v.Output = dir.filePath("acc.ZIV");
    EXPECT_FALSE(PrepareRun(v, {}, 1, 1).Ready);
    EXPECT_FALSE(QFile::exists(dir.filePath("acc.ZIV")));
}

class SpectralInput : public ::testing::Test {
  protected:
    QString Accelerogram(const QByteArray& text) {
        const QString path = dir.filePath("trzęsienie ziemi.txt");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(SpectralInput, TheInputIsWrittenBesideTheAccelerogramWithTheSamplesCapped) {
    // 101 lines: the samples are capped at 100.
    QByteArray text;
    for (int k = 0; k <= 100; ++k) text += QByteArray::number(k * 0.02, 'f', 2) + "   " + QByteArray::number((k % 5 - 2) * 0.125, 'f', 3) + "\n";
    AnalysisDialogValues v;
    v.Kind = Spectral;
    v.Input = Accelerogram(text);
    v.Output = dir.filePath("wynik.WYN");
    v.Multiplier = "9,81";
    const RunPreparation r = PrepareRun(v, {}, 1, 0);
    ASSERT_TRUE(r.Ready) << r.Message.toStdString();
    EXPECT_EQ(v.Samples, 100);
    EXPECT_EQ(v.Input, dir.filePath("trzęsienie ziemi.ZIV"));
    QFile written(v.Input);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile expected(QStringLiteral(KELTA_SOURCE_DIR "/tests/analysis/golden/spectral.ZIV"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected.readAll());
}

// Samples and a multiplier that five decimals would lose (1.2e-6, 5.7e-5,
// a multiplier of 1e-9, a step of 0.125 ms, a value of more digits) are
// written in the 23-column exponent form, exactly as read; those five
// decimals hold stay in the fixed layout. (Six lines: five samples.)
TEST_F(SpectralInput, SamplesFiveDecimalsWouldLoseAreWrittenInTheExponentForm) {
    AnalysisDialogValues v;
    v.Kind = Spectral;
    v.Input = Accelerogram("0.0 1.2e-6\n0.000125 5.7e-5\n0.02 0.125\n0.03 0.123456789\n0.04 -2.5\n0.05 0\n");
    v.Output = dir.filePath("wynik.WYN");
    v.Multiplier = "1e-9";
    const RunPreparation r = PrepareRun(v, {}, 1, 0);
    ASSERT_TRUE(r.Ready) << r.Message.toStdString();
    QFile written(v.Input);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    const qsizetype head = 3 + 22 + 1; // flag, counts, node, type rows, scheme
    ASSERT_GT(lines.size(), head + 5);
    EXPECT_EQ(lines[head], "1  1.00000000000000E-0009 0.0 0.0 0.0 0.0 0.0\r");
    const QByteArray expected[] = {
        "       0.00000  1.20000000000000E-0006\r", " 1.25000000000000E-0004  5.70000000000000E-0005\r",
        "       0.02000        0.12500\r",          "       0.03000  1.23456789000000E-0001\r",
        "       0.04000       -2.50000\r",
    };
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(lines[head + 1 + k], expected[k]) << k;
    // Each field gives back the value read.
    const double values[] = {1.2e-6, 5.7e-5, 0.125, 0.123456789, -2.5};
    for (int k = 0; k < 5; ++k) {
        const QList<QByteArray> fields = lines[head + 1 + k].simplified().split(' ');
        ASSERT_EQ(fields.size(), 2);
        EXPECT_EQ(fields[1].toDouble(), values[k]) << k;
    }
}

TEST_F(SpectralInput, ABadAccelerogramIsRefusedNamingTheLine) {
    AnalysisDialogValues v;
    v.Kind = Spectral;
    v.Input = Accelerogram("0.0 1.0\n\n0.1 2,5\n");
    v.Output = dir.filePath("wynik.WYN");
    const RunPreparation r = PrepareRun(v, {}, 1, 1);
    EXPECT_FALSE(r.Ready);
    EXPECT_EQ(r.Message, "Line 3 of the accelerogram " + v.Input + " does not hold a time and a value.");
    EXPECT_FALSE(QFile::exists(dir.filePath("trzęsienie ziemi.ZIV")));
    // An accelerogram already named as the input is never written over.
    QFile::rename(v.Input, dir.filePath("a.ZIV"));
    v.Input = dir.filePath("a.ZIV");
    QFile f(v.Input);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0.0 1.0\n0.1 2.0\n");
    f.close();
    EXPECT_FALSE(PrepareRun(v, {}, 1, 1).Ready);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "0.0 1.0\n0.1 2.0\n");
}

// Accelerograms that hold nothing to compute with, or are no regular file
// (a pipe would hold the dialog, /dev/zero feed it for ever): each refused
// with a message naming the file, at once, and no input written.
TEST_F(SpectralInput, AnAccelerogramWithoutSamplesOrNoRegularFileIsRefused) {
    const QString pipe = dir.filePath("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        const char* Name;
        QString Path;
        const char* Expected; // in the English message
    };
    auto file = [this](const char* name, const QByteArray& text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    const Case cases[] = {
        {"empty", file("empty.txt", ""), "holds no pair of a time and a value"},
        {"blank lines only", file("blank.txt", "\n   \n\t\r\n"), "holds no pair of a time and a value"},
        {"a value that is no finite number", file("inf.txt", "0.0 1.0\n0.1 inf\n"),
         "Line 2 of the accelerogram"},
        {"a pipe", pipe, "not a regular file"},
        {"a device", QStringLiteral("/dev/zero"), "not a regular file"},
        {"a folder", dir.path(), "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AnalysisDialogValues v;
        v.Kind = Spectral;
        v.Input = c.Path;
        v.Output = dir.filePath("wynik.WYN");
        const RunPreparation r = PrepareRun(v, {}, 1, 1);
        EXPECT_FALSE(r.Ready);
        EXPECT_TRUE(r.Message.contains(QString::fromUtf8(c.Expected))) << r.Message.toStdString();
        EXPECT_TRUE(r.Message.contains(c.Path)) << r.Message.toStdString();
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.ZIV")}, QDir::Files).isEmpty());
        // The input's head is not read from them either.
        EXPECT_FALSE(ReadInputHead(c.Path).has_value());
    }
}

} // namespace
} // namespace kelta

namespace kelta {
namespace {

TEST(RunWatch, MemoryLabelAndTheParameterFilesEnd) {
    EXPECT_EQ(FreeMemoryText(0), "Free MEMx32 = 0 MB");
    EXPECT_EQ(FreeMemoryText((int64_t(3) << 30) - 1), "Free MEMx32 = 3072 MB");
    EXPECT_EQ(FreeMemoryText((int64_t(1) << 20) - 2), "Free MEMx32 = 0 MB");
    EXPECT_EQ(FreeMemoryText(-1), "Free MEMx32 = 0 MB");

    // Closing the model deletes "AST1.TMP", never while the module runs.
    QTemporaryDir dir;
    const QString path = dir.filePath("AST1.TMP");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(DeleteParameterFile(path, true));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(DeleteParameterFile(path, false));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(DeleteParameterFile(path, false));
}

} // namespace
} // namespace kelta
