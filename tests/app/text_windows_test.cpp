/*
 * Drives the text windows and the results text command without a real dialog or mail program. The
 * editors take their questions, errors and mail through replaceable callbacks, which the tests
 * fill with lambdas that count calls, record texts or return a fixed answer. Each test then
 * compares what was asked or reported with the editor's state and, where a save is involved, with
 * the file on disk.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/about_box.h"
#include "core/ui/main_window.h"
#include "core/ui/text_editor_window.h"

using namespace kelta;

namespace {
QString ReadAll(const QString& p) {
    // A file that cannot be opened gives a null string, so a save that wrote nothing fails the
    // comparison with the expected text.
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

TEST(TextWindows, SaveOnUntitledRunsSaveAsThenSavesWithoutAsking) {
    test::App();
    QTemporaryDir dir;
    ModelStore store;
    TOpis opis(store);
    int asks = 0;
    const QString path = dir.filePath("opis.txt");
    // The comma expression counts the call and then returns the path, so asks tells how often a
    // name was requested.
    opis.AskSaveName = [&] { return ++asks, path; };
    opis.RichEdit1->setPlainText("abc");
    opis.FileSave();
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(opis.FileName(), path);
    EXPECT_FALSE(opis.Modified());
    EXPECT_EQ(ReadAll(path), "abc");
    opis.RichEdit1->setPlainText("abcd");
    // The first save gave the editor its file name, so this one writes "abcd" there and asks stays
    // at 1.
    opis.FileSave();
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(ReadAll(path), "abcd");
}

TEST(TextWindows, RefusedOverwriteLeavesFileAndEditorUnchanged) {
    test::App();
    QTemporaryDir dir;
    const QString path = dir.filePath("old.txt");
    {
        // The inner block closes the file, so "old" is on disk before the window looks at it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ModelStore store;
    THelp1 help(store);
    QString question;
    help.AskSaveName = [&] { return path; };
    // Keeps the question for the check below, then answers 7, which here leaves the old file as it
    // is.
    help.AskYesNoCancel = [&](const QString& q) { return question = q, 7; };
    help.RichEdit1->insertPlainText("new");
    help.FileSaveAs();
    EXPECT_EQ(question, "OK to overwrite " + path);
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(help.FileName(), "Untitled");
    EXPECT_TRUE(help.Modified());
}

TEST(TextWindows, FailedMailAndFailedSaveAreReported) {
    test::App();
    ModelStore store;
    TOpis opis(store);
    QStringList errors;
    opis.ShowError = [&](const QString& e) { errors << e; };
    opis.SendMail = [](const QString&, const QString&) { return false; };
    opis.FileSend();
    // The folder does not exist, so opening the file for writing fails after a name was chosen.
    opis.AskSaveName = [] { return QStringLiteral("/nonexistent-folder/x.txt"); };
    opis.FileSaveAs();
    // Stops the test unless both errors arrived, since the lines below index the list; the mail
    // error comes first.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], "Error sending mail");
    EXPECT_TRUE(errors[1].startsWith(QString::fromUtf8("Nie można zapisać pliku ")));
    EXPECT_EQ(opis.FileName(), "Untitled");
}

TEST(TextWindows, ClosingDescriptionMarksModelOnlyAfterAChange) {
    test::App();
    ModelStore store;
    TOpis opis(store);
    int marks = 0;
    opis.MarkModelChanged = [&] { ++marks; };
    opis.show();
    opis.close();
    // Closing an unedited window adds no mark, so the 1 expected at the end comes from the second
    // closing alone.
    EXPECT_EQ(marks, 0);
    opis.show();
    opis.RichEdit1->insertPlainText("zmiana");
    opis.close();
    EXPECT_EQ(marks, 1);
}

TEST(TextWindows, DescriptionCaptionsItselfInTheLanguage) {
    test::App();
    ModelStore store;
    TOpis opis(store);
    opis.show();
    EXPECT_EQ(opis.windowTitle(), "Opis pliku danych");
    opis.hide();
    // Changed while the window is hidden; the captions are checked after the next show.
    store.Language = 1;
    opis.show();
    EXPECT_EQ(opis.windowTitle(), "File's description");
    EXPECT_EQ(opis.FileSaveAsItem->text(), "Save &as...");
    EXPECT_EQ(opis.PasteItem->toolTip(), "Paste)");
    opis.hide();
}

TEST(TextWindows, CalcBannerTurnsCreamUnderTheMouse) {
    test::App();
    TCalc calc;
    EXPECT_EQ(calc.windowTitle(), "Calc");
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Sent straight to the banner, so the test does not depend on where the real pointer is.
    QCoreApplication::sendEvent(calc.Banner, &move);
    EXPECT_EQ(calc.Banner->palette().color(QPalette::Window), QColor(255, 251, 240));
}

// "Wyniki" > "Tekst" on a machine without a viewer for text files says which
// is missing and names the file, in the current language; a file that is
// gone is named as gone. Nothing is left silent.
TEST(TextWindows, ResultsTextWithoutAViewerSaysWhy) {
    test::App();
    QTemporaryDir dir;
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    test::FakeMessages messages;
    // Messages are collected in a list instead of waiting for someone to answer them.
    windows.Links.Install(messages);
    const QString path = dir.filePath("rama.WYN");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("    1\n");
    }
    // The environment belongs to the whole process, so the old value is kept and put back at the
    // end for the tests that run later.
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit()); // no xdg-open there
    auto* item = windows.Form1->findChild<QAction*>("Zbior1");
    ASSERT_TRUE(item);
    // The item carries the path as its text, and both messages must name that path.
    item->setText(path);
    item->setVisible(true);
    item->trigger();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(path)) << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains("xdg-open")) << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].startsWith(QString::fromUtf8("Nie można pokazać pliku")));
    store.Language = 1;
    // PATH still has no viewer here, so the second message shows that a missing file is reported
    // ahead of a missing viewer.
    QFile::remove(path);
    item->trigger();
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts[1], QString("The file \"%1\" does not exist.").arg(path));
    qputenv("PATH", savedPath);
}
