// The appearance profile's keeper: the main and model windows' looks, the
// options and register windows' places, and the profile commands.

#include <QCoreApplication>
#include <QStandardPaths>

#include "app/application.h"
#include "analysis/analysis_settings.h"
#include "core/appearance_profile.h"
#include "core/model_store.h"
#include "core/ui/appearance_keeper.h"
#include "core/ui/appearance_targets.h"
#include "core/ui/file_dialogs.h"
#include "core/ui/main_window.h"
#include "core/ui/message_dialog.h"
#include "core/ui/options_dialog.h"
#include "editor/ui/model_window.h"
#include "editor/ui/model_window_appearance.h"
#include "register/ui/register_window.h"

namespace kelta {

// Builds the keeper of the appearance profile and connects it to the windows it describes and to
// the commands that load and save it. The main window, the model window, the options dialog and
// the register window must exist before the call, since the keeper is handed pointers to them or
// to objects built on them. The keeper asks back through its callbacks for sizes and frames, and
// reports files it could not use. The main window's load and write commands also handle the
// analysis settings, while the model window's hooks deal with the profile alone.
void ApplicationWindows::WireAppearance(ModelStore& store) {
    ProfileFolders folders;
    // One folder is the program's own, the other the user's configuration folder, where the open
    // dialog below starts.
    folders.ProgramFolder = QCoreApplication::applicationDirPath();
    folders.ConfigFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    Appearance = std::make_unique<AppearanceKeeper>(folders);
    Form1Appearance = std::make_unique<MainWindowAppearance>(*Form1, store);
    Form2Appearance = std::make_unique<ModelWindowAppearance>(*Form2, store);
    AppearanceKeeper& keeper = *Appearance;
    keeper.AddTarget(Form1Appearance.get());
    keeper.AddTarget(Form2Appearance.get());
    keeper.AddWindow(ProfileWindow::Options, PagesDlg.get());
    keeper.AddWindow(ProfileWindow::Register, Form12.get());
    // Asked for at the time of use, so the limits follow the model window's present size.
    keeper.Limits = [this] {
        PositionLimits lim;
        lim.ModelWidth = Form2->width();
        lim.ModelHeight = Form2->height();
        return lim;
    };
    keeper.ModelFrame = [this] { return Form2->frameGeometry(); };
    keeper.CloseOtherWindows = [this] { Form1->ZamknijInneOkna(); };
    keeper.AfterApply = [this] {
        // The layout is brought up to date before the drawing, so that the repaint meets the new
        // sizes.
        Form2->FormResize();
        Form2->Repaint();
    };
    keeper.Damaged = [this, &store](const QString& path, int line) {
        // A damaged line is told as information and names the line, while a file that could not be
        // read, below, is told as an error with its cause.
        const auto k = MessageKind::Information;
        Messages->ShowMessage(k, MessageTitle(k, store.Language),
                              ProfileDamagedMessage(store.Language, path, line), mbOK, store.Language);
    };
    keeper.Refused = [this, &store](const QString& path, platform::FileFault fault) {
        const auto k = MessageKind::Error;
        Messages->ShowMessage(k, MessageTitle(k, store.Language),
                              platform::ReadFaultMessage(fault, path, store.Language), mbOK, store.Language);
    };
    // Says nothing after a successful write. The commands below capture it by value, as they run
    // long after this local is gone.
    auto reportWrite = [this, &store](bool ok, const QString& path, platform::FileFault fault) {
        if (ok) return;
        const auto k = MessageKind::Error;
        const QString reason = platform::FileFaultText(fault, store.Language);
        Messages->ShowMessage(k, MessageTitle(k, store.Language),
                              ProfileWriteFailedMessage(store.Language, path, reason), mbOK, store.Language);
    };
    Form1->LoadProfile = [this, &store] {
        // The profile goes first, then the analysis settings, which are kept in a file of their
        // own.
        Appearance->LoadDefault();
        RestoreAnalysisSettings(store);
    };
    Form1->WriteProfile = [this, reportWrite, &store] {
        platform::FileFault fault = platform::FileFault::None;
        const bool ok = Appearance->SaveDefault(&fault);
        reportWrite(ok, Appearance->Folders().WritePath(QString::fromLatin1(DefaultProfileName)), fault);
        QString path, reason;
        // Tried even when the profile could not be written, so two failures give two messages.
        // With nowhere to write, KeepAnalysisSettings returns true and no message comes.
        if (!KeepAnalysisSettings(store, path, reason))
            Messages->ShowMessage(MessageKind::Error, MessageTitle(MessageKind::Error, store.Language),
                                  AnalysisSettingsWriteFailedMessage(store.Language, path, reason), mbOK,
                                  store.Language);
    };
    Form2->LoadLookHook = [this](int look) { Appearance->LoadLook(look); };
    Form2->ApplySettingsHook = [this] { Appearance->Load(QString()); };
    const QString filter = QStringLiteral("*.log (*.log);;*.* (*)");
    Form2->SaveProfileHook = [this, filter, reportWrite, &store] {
        const QString start = Appearance->Folders().WritePath(QString::fromLatin1(DefaultProfileName));
        const QString path = AskSaveFileName(
            Form2.get(), DialogTitleText(DialogTitle::SaveProfile, store.Language), start, filter);
        // A cancelled dialog gives an empty path; a single character is turned away as well.
        if (path.size() < 2) return;
        platform::FileFault fault = platform::FileFault::None;
        reportWrite(Appearance->Save(path, &fault), path, fault);
    };
    Form2->LoadProfileHook = [this, filter, &store] {
        const QString start = Appearance->Folders().ConfigFolder;
        const QString path = AskOpenFileName(
            Form2.get(), DialogTitleText(DialogTitle::LoadProfile, store.Language), start, filter);
        // Without a chosen file the present look stays as it is.
        if (!path.isEmpty()) Appearance->Load(path);
    };
}

} // namespace kelta
