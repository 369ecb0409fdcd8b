/*
 * Ties each view button and angle box to its command through one table, so a click on either
 * page's twin runs the same method of the same ViewCommands object.
 */
#include "view/ui/view_buttons.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <utility>

#include "view/view_commands.h"

namespace kelta {

// The connections keep a reference to commands, so it must outlive the widgets. The buttons struct
// is read only during this call. A second call would connect everything again, and one click would
// then run its command twice.
void ConnectViewButtons(const ViewGroupButtons& buttons, ViewCommands& commands) {
    using Command = void (ViewCommands::*)();
    const std::pair<const ViewButtonPair&, Command> rows[] = {
        {buttons.ZoomIn, &ViewCommands::PowiekszRysujBudynek},
        {buttons.ZoomOut, &ViewCommands::PomniejszRysujBudynek},
        {buttons.Fit, &ViewCommands::CentrujRysujBudynek},
        {buttons.Rotations[0], &ViewCommands::RotPlusXRysujBudynek},
        {buttons.Rotations[1], &ViewCommands::RotMinusXRysujBudynek},
        {buttons.Rotations[2], &ViewCommands::RotPlusYRysujBudynek},
        {buttons.Rotations[3], &ViewCommands::RotMinusYRysujBudynek},
        {buttons.Rotations[4], &ViewCommands::RotPlusZRysujBudynek},
        {buttons.Rotations[5], &ViewCommands::RotMinusZRysujBudynek},
        {buttons.Home, &ViewCommands::Pocztkowy1Click},
        {buttons.Perspective, &ViewCommands::SpeedButton54Click},
    };
    for (const auto& [pair, command] : rows)
        for (QAbstractButton* button : {pair.ModelPage, pair.ResultsPage}) {
            if (!button) continue;
            // The button is also the context object, so the connection ends with it. The
            // init-capture copies the member pointer, which must outlast the local table.
            QObject::connect(button, &QAbstractButton::clicked, button,
                             [&commands, command = command] { (commands.*command)(); });
        }
    for (int axis = 1; axis <= 3; ++axis)
        for (QLineEdit* box :
             {buttons.Angles[size_t(axis - 1)].ModelPage, buttons.Angles[size_t(axis - 1)].ResultsPage}) {
            if (!box) continue;
            // Leaving the box emits this signal even when nothing was typed; TypedAngle drops text
            // equal to the angle already shown.
            QObject::connect(box, &QLineEdit::editingFinished, box,
                             [&commands, box, axis] { commands.TypedAngle(axis, box->text()); });
        }
}

} // namespace kelta
