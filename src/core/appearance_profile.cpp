#include "core/appearance_profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QStringDecoder>
#include <limits>
#include <optional>

#include "core/codepage.h"
#include "core/line_text.h"
#include "core/numbers.h"

namespace kelta {

namespace {

QString Int(int64_t v) {
    return num::IntPlain(v);
}

// Reads lines in order, stopping for good at the first bad one.
class LineReader {
  public:
    explicit LineReader(const QStringList& lines) : lines_(lines) {}

    bool Failed() const { return bad_ != 0; }
    int BadLine() const { return bad_; }
    bool Truncated() const { return bad_ != 0 && bad_ > lines_.size(); }

    // The next line as an integer; nullopt (and the reader fails) when it is
    // missing or not a plain integer within 32 bits.
    std::optional<int32_t> Integer() {
        if (Failed()) return std::nullopt;
        if (next_ >= lines_.size()) return Fail();
        const auto v = num::ParseInt(lines_[next_]);
        if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
            return Fail();
        ++next_;
        return int32_t(*v);
    }
    // The next line as text; nullopt when it is missing.
    std::optional<QString> Text() {
        if (Failed()) return std::nullopt;
        if (next_ >= lines_.size()) {
            bad_ = int(next_) + 1;
            return std::nullopt;
        }
        return lines_[next_++];
    }

    // Helpers that take a value only when the line was good.
    void Take(int32_t& out) {
        if (auto v = Integer()) out = *v;
    }
    void Take(QString& out) {
        if (auto v = Text()) out = *v;
    }

  private:
    std::nullopt_t Fail() {
        bad_ = int(next_) + 1;
        return std::nullopt;
    }
    const QStringList& lines_;
    qsizetype next_ = 0;
    int bad_ = 0;
};

QStringList SplitLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    // A final line break ends the last line; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString DecodeProfile(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return cp1250::Decode(bytes);
}

} // namespace

QStringList ProfileLines(const AppearanceProfile& p) {
    QStringList out;
    out.reserve(ProfileLineCount);
    out << Int(p.Hints ? 1 : 0) << Int(p.Look);
    for (int32_t c : p.Colours)
        out << Int(c);
    out << Int(p.LeftPanelWidth) << Int(p.TopPanelHeight);
    for (const ProfileFont& f : p.Fonts)
        out << Int(f.StyleFlags) << Int(f.Size) << Int(f.Colour) << f.Name;
    out << Int(p.AnalysisKind);
    for (const WindowPosition& w : p.Positions)
        out << Int(w.Top) << Int(w.Left);
    out << p.WorkingFolder;
    for (const QString& r : p.RecentCaptions)
        out << r;
    return out;
}

ProfileReadResult ParseProfileLines(const QStringList& lines, AppearanceProfile& p) {
    LineReader in(lines);
    if (auto v = in.Integer()) p.Hints = *v != 0;
    in.Take(p.Look);
    for (int32_t& c : p.Colours)
        in.Take(c);
    in.Take(p.LeftPanelWidth);
    in.Take(p.TopPanelHeight);
    for (ProfileFont& f : p.Fonts) {
        in.Take(f.StyleFlags);
        in.Take(f.Size);
        in.Take(f.Colour);
        in.Take(f.Name);
    }
    in.Take(p.AnalysisKind);
    for (WindowPosition& w : p.Positions) {
        in.Take(w.Top);
        in.Take(w.Left);
    }
    in.Take(p.WorkingFolder);
    for (QString& r : p.RecentCaptions)
        in.Take(r);
    ProfileReadResult r;
    r.Found = true;
    r.BadLine = in.BadLine();
    r.Truncated = in.Truncated();
    return r;
}

ProfileReadResult ReadAppearanceProfile(const QString& path, AppearanceProfile& p) {
    if (path.isEmpty()) return {};
    // A profile is a few hundred bytes; a file far bigger is not one and is
    // not read at all.
    QByteArray bytes;
    const platform::FileFault fault = platform::ReadWholeFile(path, MaxProfileBytes, bytes);
    if (fault != platform::FileFault::None) {
        ProfileReadResult r;
        r.Fault = fault;
        return r;
    }
    return ParseProfileLines(SplitLines(DecodeProfile(bytes)), p);
}

bool WriteAppearanceProfile(const QString& path, const AppearanceProfile& p, platform::FileFault* fault,
                            platform::Links links) {
    if (fault) *fault = platform::FileFault::None;
    if (path.size() < 2) return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray bytes;
    for (const QString& line : ProfileLines(p)) {
        // A text value never spans lines (a stray line break would shift
        // every line after it), and one that cannot stand whole on its line
        // is not kept: a recent file or a folder changed in a character
        // would name another one.
        if (!HoldsLineControl(line)) bytes += line.toUtf8();
        bytes += '\n';
    }
    const platform::FileFault written = platform::WriteWholeFile(path, bytes, false, links);
    if (fault) *fault = written;
    return written == platform::FileFault::None;
}

QString ProfileFolders::ReadPath(const QString& name) const {
    const QString folders[] = {
        ConfigFolder, ProgramFolder,
        ProgramFolder.isEmpty() ? QString() : QDir(ProgramFolder).filePath(QStringLiteral("data"))};
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

QString ProfileFolders::WritePath(const QString& name) const {
    if (ConfigFolder.isEmpty()) return {};
    return QDir(ConfigFolder).filePath(name);
}

int32_t GetFontFlags(const FontStyles& s) {
    return (s.Bold ? ProfileFont::Bold : 0) | (s.Italic ? ProfileFont::Italic : 0) |
           (s.Underline ? ProfileFont::Underline : 0) | (s.StrikeOut ? ProfileFont::StrikeOut : 0);
}

void SetFontFlags(FontStyles& s, int32_t flags) {
    s.Bold = flags & ProfileFont::Bold;
    s.Italic = flags & ProfileFont::Italic;
    s.Underline = flags & ProfileFont::Underline;
    s.StrikeOut = flags & ProfileFont::StrikeOut;
}

namespace {

// The palette role nearest to each system colour index (0..30).
QPalette::ColorRole SystemColourRole(int index) {
    static constexpr QPalette::ColorRole roles[] = {
        QPalette::Button,          // 0 scroll bar
        QPalette::Window,          // 1 desktop
        QPalette::Highlight,       // 2 active caption
        QPalette::Mid,             // 3 inactive caption
        QPalette::Window,          // 4 menu
        QPalette::Base,            // 5 window
        QPalette::Shadow,          // 6 window frame
        QPalette::WindowText,      // 7 menu text
        QPalette::Text,            // 8 window text
        QPalette::HighlightedText, // 9 caption text
        QPalette::Button,          // 10 active border
        QPalette::Button,          // 11 inactive border
        QPalette::Dark,            // 12 application work space
        QPalette::Highlight,       // 13 highlight
        QPalette::HighlightedText, // 14 highlighted text
        QPalette::Button,          // 15 button face
        QPalette::Dark,            // 16 button shadow
        QPalette::PlaceholderText, // 17 grey text
        QPalette::ButtonText,      // 18 button text
        QPalette::WindowText,      // 19 inactive caption text
        QPalette::Light,           // 20 button highlight
        QPalette::Shadow,          // 21 3D dark shadow
        QPalette::Midlight,        // 22 3D light
        QPalette::ToolTipText,     // 23 info text
        QPalette::ToolTipBase,     // 24 info background
        QPalette::Window,          // 25 (none)
        QPalette::Link,            // 26 hot light
        QPalette::Highlight,       // 27 gradient of the active caption
        QPalette::Mid,             // 28 gradient of the inactive caption
        QPalette::Highlight,       // 29 menu highlight
        QPalette::Window,          // 30 menu bar
    };
    if (index < 0 || index >= int(std::size(roles))) return QPalette::Window;
    return roles[index];
}

} // namespace

QRgb ProfileColourToRgb(int32_t value, const QPalette& palette) {
    if (value < 0) return palette.color(QPalette::Active, SystemColourRole(value & 0xFF)).rgb();
    return PlatformToRgb(value);
}

WindowPosition LimitPosition(ProfileWindow w, WindowPosition pos, const PositionLimits& lim) {
    if (w == ProfileWindow::ChartLegend) {
        if (pos.Top > lim.ChartHeight) pos.Top = lim.ChartHeight - 65;
        if (pos.Left > lim.ChartWidth - 20) pos.Left = lim.ChartWidth - 130;
        return pos;
    }
    if (pos.Top > lim.ModelHeight - 30) pos.Top = lim.ModelHeight - 65;
    if ((w == ProfileWindow::SchemeChooser || w == ProfileWindow::GroupList) &&
        pos.Left > lim.ModelWidth - 20)
        pos.Left = lim.ModelWidth - 130;
    return pos;
}

} // namespace kelta

namespace kelta {

QString ProfileDamagedMessage(uint8_t language, const QString& path, int badLine) {
    if (language == 1)
        return QStringLiteral(
                   "The appearance profile \"%1\" is damaged at line %2; the settings from that line on "
                   "keep their current values.")
            .arg(path)
            .arg(badLine);
    return QStringLiteral("Profil wyglądu \"%1\" jest uszkodzony w wierszu %2; ustawienia od tego wiersza "
                          "zachowują obecne wartości.")
        .arg(path)
        .arg(badLine);
}

QString ProfileWriteFailedMessage(uint8_t language, const QString& path, const QString& reason) {
    if (language == 1)
        return QStringLiteral("The appearance profile \"%1\" could not be written: %2").arg(path, reason);
    return QStringLiteral("Nie można zapisać profilu wyglądu \"%1\": %2").arg(path, reason);
}

} // namespace kelta
