#include "core/ui/appearance_keeper.h"

namespace kelta {

std::optional<QPoint> ParkPosition(ProfileWindow which, const QRect& modelFrame) {
    int below = 0;
    switch (which) {
    case ProfileWindow::Groups:
        below = 140;
        break;
    case ProfileWindow::CopyMove:
        below = 180;
        break;
    case ProfileWindow::Points:
        below = 220;
        break;
    case ProfileWindow::Lines:
        below = 260;
        break;
    case ProfileWindow::Surfaces:
        below = 300;
        break;
    case ProfileWindow::Solids:
        below = 340;
        break;
    default:
        return std::nullopt;
    }
    return QPoint(modelFrame.left() + modelFrame.width() - 10, modelFrame.top() + below);
}

AppearanceKeeper::AppearanceKeeper(ProfileFolders folders) : folders_(std::move(folders)) {}

AppearanceProfile AppearanceKeeper::Current() const {
    AppearanceProfile p = last_;
    for (const AppearanceTarget* t : targets_)
        t->GatherAppearance(p);
    for (int i = 0; i < ProfileWindowCount; ++i) {
        if (const QWidget* w = windows_[size_t(i)]) p.Positions[size_t(i)] = {w->y(), w->x()};
    }
    return p;
}

ProfileReadResult AppearanceKeeper::Load(const QString& path) {
    return Load(path, false);
}

ProfileReadResult AppearanceKeeper::Load(const QString& path, bool shortIsWhole) {
    AppearanceProfile p = Current();
    ProfileReadResult r;
    if (!path.isEmpty()) {
        r = ReadAppearanceProfile(path, p);
        const bool damaged = r.Found && r.BadLine != 0 && !(shortIsWhole && r.Truncated);
        if (damaged && Damaged) Damaged(path, r.BadLine);
        const bool refused =
            !r.Found && r.Fault != platform::FileFault::None && r.Fault != platform::FileFault::Missing;
        if (refused && Refused) Refused(path, r.Fault);
    }
    // Without a choice of file the colours are applied again; a file that
    // was not there changes nothing.
    if (r.Found || path.isEmpty()) {
        last_ = p;
        for (AppearanceTarget* t : targets_)
            t->ApplyAppearance(p, r.Found);
        if (r.Found) {
            ApplyPositions(p);
            ParkToolWindows();
        }
        if (AfterApply) AfterApply();
    }
    if (CloseOtherWindows) CloseOtherWindows();
    return r;
}

ProfileReadResult AppearanceKeeper::LoadDefault() {
    const QString path = folders_.ReadPath(QString::fromLatin1(DefaultProfileName));
    if (path.isEmpty()) {
        if (CloseOtherWindows) CloseOtherWindows();
        return {};
    }
    return Load(path);
}

ProfileReadResult AppearanceKeeper::LoadLook(int look) {
    if (look < 0 || look > 2) return {};
    const QString path = folders_.ReadPath(QString::fromLatin1(LookProfileNames[look]));
    // Without the look's file the colours and fonts in use are applied again.
    if (path.isEmpty()) return Load(QString());
    // The looks keep only their first lines (switches, colours, panels and
    // fonts); the user's positions, folder and recent files stay.
    return Load(path, true);
}

bool AppearanceKeeper::Save(const QString& path, platform::FileFault* fault) const {
    return WriteAppearanceProfile(path, Current(), fault);
}

bool AppearanceKeeper::SaveDefault(platform::FileFault* fault) const {
    const QString path = folders_.WritePath(QString::fromLatin1(DefaultProfileName));
    if (path.isEmpty()) return true;
    // In the user's own settings folder, which nobody else writes: a link
    // kept there (to a shared set of settings) is written through.
    return WriteAppearanceProfile(path, Current(), fault, platform::Links::Followed);
}

void AppearanceKeeper::ApplyPositions(const AppearanceProfile& p) {
    const PositionLimits lim = Limits ? Limits() : PositionLimits{};
    for (int i = 0; i < ProfileWindowCount; ++i) {
        QWidget* w = windows_[size_t(i)];
        if (!w) continue;
        const auto which = ProfileWindow(i);
        // The legend panel is limited by the chart window, which holds it.
        const bool legend = which == ProfileWindow::ChartLegend;
        PositionLimits l = lim;
        if (legend && w->parentWidget()) {
            l.ChartWidth = w->parentWidget()->width();
            l.ChartHeight = w->parentWidget()->height();
        }
        const bool limited = Limits || (legend && w->parentWidget());
        if (!limited) {
            w->move(p.Positions[size_t(i)].Left, p.Positions[size_t(i)].Top);
            continue;
        }
        const WindowPosition at = LimitPosition(which, p.Positions[size_t(i)], l);
        w->move(at.Left, at.Top);
    }
}

void AppearanceKeeper::ParkToolWindows() {
    if (!ModelFrame) return;
    const QRect frame = ModelFrame();
    for (int i = 0; i < ProfileWindowCount; ++i) {
        QWidget* w = windows_[size_t(i)];
        if (!w) continue;
        if (const auto at = ParkPosition(ProfileWindow(i), frame)) w->move(*at);
    }
}

} // namespace kelta
