#include "view/ui/view_buttons.h"

#include <QAbstractButton>
#include <QWidget>

#include "view/view_commands.h"

namespace kelta {

namespace {

struct ViewButton {
    const char* ModelPage;   // control on the model page
    const char* ResultsPage; // control on the results page
    void (ViewCommands::*Command)();
};

const ViewButton kButtons[] = {
    {"SpeedButton53", "SpeedButton80", &ViewCommands::PowiekszRysujBudynek},
    {"SpeedButton52", "SpeedButton79", &ViewCommands::PomniejszRysujBudynek},
    {nullptr, "SpeedButton89", &ViewCommands::CentrujRysujBudynek},
    {"SpeedButton76", "SpeedButton92", &ViewCommands::RotPlusXRysujBudynek},
    {"SpeedButton56", "SpeedButton82", &ViewCommands::RotMinusXRysujBudynek},
    {"SpeedButton59", "SpeedButton93", &ViewCommands::RotPlusYRysujBudynek},
    {"SpeedButton78", "SpeedButton94", &ViewCommands::RotMinusYRysujBudynek},
    {"SpeedButton55", "SpeedButton95", &ViewCommands::RotPlusZRysujBudynek},
    {"SpeedButton58", "SpeedButton96", &ViewCommands::RotMinusZRysujBudynek},
    {"SpeedButton64", "SpeedButton88", &ViewCommands::Pocztkowy1Click},
    {"SpeedButton54", "SpeedButton97", &ViewCommands::SpeedButton54Click},
};

} // namespace

void ConnectViewButtons(QWidget* window, ViewCommands& commands) {
    if (!window) return;
    for (const ViewButton& b : kButtons)
        for (const char* name : {b.ModelPage, b.ResultsPage}) {
            if (!name) continue;
            auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
            if (!button) continue;
            const auto command = b.Command;
            QObject::connect(button, &QAbstractButton::clicked, button,
                             [&commands, command] { (commands.*command)(); });
        }
}

} // namespace kelta
