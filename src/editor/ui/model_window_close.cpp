// The model window's close: its own steps around the plain close of the
// model (editor/model_close.cpp), the commands that close the model before
// they start another one, and "Info".

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "platform/memory_status.h"

namespace kelta {

namespace {

void Call(const std::function<void()>& f) {
    if (f) f();
}

} // namespace

bool TForm2::CloseModel() {
    CloseModelHooks h = CloseHooks;
    h.SaveButtonDown = [this] { return SaveButtonDown(); };
    h.AskSave = [this] { return MessageOut(store_, nb_, 10); };
    h.Save = [this] { return SaveModel(); };
    h.ReleaseSaveButton = [this] { SetSaveButtonDown(false); };
    h.ResetView = [this, next = CloseHooks.ResetView] {
        if (form1_.RebuildViewMatrix) form1_.RebuildViewMatrix();
        // The side panel reads the angles as at the window's start; the
        // boxes show the bare rounded angle.
        const QString zero = num::FormatFixedComma(0, 1);
        ShowViewAngles(QStringLiteral(" Fx=") + zero, QStringLiteral(" Fy=") + zero,
                       QStringLiteral(" Fz=") + zero);
        for (int axis = 1; axis <= 3; ++axis)
            ShowAngleBox(axis, QStringLiteral("0"));
        Call(next);
    };
    h.LeaveResults = [this, next = CloseHooks.LeaveResults] {
        Call(next);
        SpeedButton26->click(); // "Zoom"
        Label44->clear();
        Label16->setText(QStringLiteral("1"));
        SpinEdit1->setMaximum(1);
        frame_.Merge->setEnabled(true);
    };
    h.ReReadModel = [this] { return form1_.ReadModelAgain(); };
    h.ParameterFile = ParameterFileHook ? ParameterFileHook() : QString();
    h.ResetResultControls = [this, next = CloseHooks.ResetResultControls] {
        Call(next);
        Label16->setText(QStringLiteral("1"));
        editCommands_.ObjectType->setCurrentIndex(0); // "All"
        nb_.Get<SolidViewServices>().SetSolidViewOn(store_, false);
        if (solidViewButtons_.Edit) solidViewButtons_.Edit->setChecked(false);
        SpinEdit1->setEnabled(true);
    };
    h.DisableUndo = [this] { SetUndoButtons(false, false); };
    h.CloseOtherWindows = [this] { CloseOtherWindows(); };
    h.Finish = [this] {
        // "Geometria" has no model to bring back until one is opened again.
        form1_.SpeedButton2->setVisible(false);
        RebuildQuickAccess();
        if (isVisible()) hide();
    };
    return kelta::CloseModel(store_, Gate, h);
}

void TForm2::closeEvent(QCloseEvent* event) {
    // Every close of the window closes the model; a cancelled save question
    // keeps both open.
    if (!CloseModel()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm2::NowyExecute() {
    if (!CloseModel()) return;
    ClearUnusedRegisterEntries(store_);
    form1_.NowyModelOgolny();
}

void TForm2::OtworzExecute() {
    if (!CloseModel()) return;
    form1_.Open1Click();
}

void TForm2::ZamknijallExecute() {
    if (!CloseModel()) return;
    form1_.Exit1Click();
}

void TForm2::Info1Click() {
    SystemInfoHooks h;
    h.MonitorVisible = [this] { return nb_.Get<MonitorLog>().MonitorVisible(); };
    h.ShowMonitor = [this] { form1_.Monitor(); };
    h.Append = [this](const QString& line) { nb_.Get<MonitorLog>().MonitorAppend(line); };
    h.StartFailed = [this](const QString& text) {
        nb_.Get<MessagePresenter>().ShowMessage(MessageKind::Error, QString(), text, mbOK, store_.Language);
    };
    h.TotalMemory = [] { return platform::TotalMemoryBytes(); };
    h.AvailableMemory = [] { return platform::AvailableMemoryBytes(); };
    // The program runs beside the window, which stays live meanwhile.
    h.StartProgram = [this](SystemProgramDone done, std::function<void()> pending) {
        StartSystemProgram(this, store_.ProgramFolder, std::move(done), std::move(pending));
    };
    kelta::Info1Click(store_, h);
}

void TForm2::BuildCloseCommands() {
    auto onClick = [this](RibbonName name, void (TForm2::*handler)()) {
        if (auto* b = RibbonControl<QToolButton>(name)) connect(b, &QToolButton::clicked, this, handler);
    };
    auto onTrigger = [this](RibbonName name, void (TForm2::*handler)()) {
        if (auto* a = RibbonControl<QAction>(name)) connect(a, &QAction::triggered, this, handler);
    };
    // "Zamknij" of the pages "Model" and "Widok" (SpeedButton61Click, wired
    // with the openers) close the window, and with it the model.
    onClick(Ribbon::SpeedButton17, &TForm2::NowyExecute);
    onClick(Ribbon::SpeedButton62, &TForm2::OtworzExecute);
    onTrigger(Ribbon::Nowy, &TForm2::NowyExecute);
    onTrigger(Ribbon::Otworz, &TForm2::OtworzExecute);
    onTrigger(Ribbon::Zamknijall, &TForm2::ZamknijallExecute);
    // "Zapisz model" and "Zapisz jako..." of the menu save as the ribbon's
    // buttons do: Save writes to the model's name (asking for one when it
    // has none), whether or not "Zapisz model" is down.
    if (auto* a = RibbonControl<QAction>(Ribbon::Zapisz1))
        connect(a, &QAction::triggered, this, [this] { SaveModel(); });
    if (auto* a = RibbonControl<QAction>(Ribbon::ZapiszJako1))
        connect(a, &QAction::triggered, this, [this] { SaveModelAs(); });
    onTrigger(Ribbon::Info, &TForm2::Info1Click);
}

} // namespace kelta
