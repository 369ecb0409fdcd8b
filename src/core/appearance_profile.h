#pragma once
// The appearance profile: a text file of 69 lines, one value a line, that
// keeps the look of the interface between runs (hints, ribbon look, the 13
// drawing colours, two panel sizes, six fonts, eleven window positions, the
// working folder and the four recent-file entries). "Kelta.log" is the
// default profile; "Luna.log", "Obsidian.log" and "Silver.log" are the three
// ribbon looks.
//
// This module only reads and writes the file into a plain struct; applying
// the values to the windows is done by the windows (core/ui).

#include <QRgb>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "core/drawing_colours.h"
#include "platform/file_access.h"

class QPalette;

namespace kelta {

constexpr int ProfileLineCount = 69;
constexpr int ProfileColourCount = 13;
constexpr int ProfileFontCount = 6;
constexpr int ProfileWindowCount = 11;

inline constexpr char DefaultProfileName[] = "Kelta.log";
// The ribbon looks, in the order of their index on line 2.
inline constexpr const char* LookProfileNames[3] = {"Luna.log", "Obsidian.log", "Silver.log"};

// A font as the profile keeps it: style flags (bit 0 bold, bit 1 italic,
// bit 2 underlined, bit 3 struck out), size, colour and name.
using ProfileFont = FontSetting;

// Fonts of the profile, in file order.
enum class ProfileFontSlot : int { Model1 = 0, Model2, Model3, Model4, Chart1, Chart2 };

// Windows whose top-left corner the profile keeps, in file order.
enum class ProfileWindow : int {
    Points = 0,
    Lines,
    Surfaces,
    Solids,
    Groups, // the group tool window
    CopyMove,
    ChartLegend, // the chart window's legend panel
    Register,
    Options,
    SchemeChooser,
    GroupList,
};

struct WindowPosition {
    int32_t Top = 0;
    int32_t Left = 0;
    bool operator==(const WindowPosition&) const = default;
};

// Ribbon looks of the model window.
enum RibbonLook : int32_t { LookLuna = 0, LookObsidian = 1, LookSilver = 2 };

// Every value of the profile, as plain data.
struct AppearanceProfile {
    // The drawing colours at start, in the profile's form (red in the low
    // byte), in slot order.
    static constexpr std::array<int32_t, ProfileColourCount> DefaultColours = [] {
        std::array<int32_t, ProfileColourCount> c{};
        for (int i = 0; i < ProfileColourCount; ++i)
            c[size_t(i)] = RgbToPlatform(DrawingColours::Defaults[size_t(i)]);
        return c;
    }();

    bool Hints = true;
    int32_t Look = LookLuna; // another value leaves the look unchanged when applied
    std::array<int32_t, ProfileColourCount> Colours = DefaultColours;
    int32_t LeftPanelWidth = 185;
    int32_t TopPanelHeight = 150;
    std::array<ProfileFont, ProfileFontCount> Fonts{};
    int32_t AnalysisKind = 0; // written, read and ignored
    std::array<WindowPosition, ProfileWindowCount> Positions{};
    QString WorkingFolder;
    std::array<QString, 4> RecentCaptions{QStringLiteral("&1. "), QStringLiteral("&2. "),
                                          QStringLiteral("&3. "), QStringLiteral("&4. ")};

    ProfileFont& Font(ProfileFontSlot s) { return Fonts[std::size_t(s)]; }
    const ProfileFont& Font(ProfileFontSlot s) const { return Fonts[std::size_t(s)]; }
    WindowPosition& Position(ProfileWindow w) { return Positions[std::size_t(w)]; }
    const WindowPosition& Position(ProfileWindow w) const { return Positions[std::size_t(w)]; }

    bool operator==(const AppearanceProfile&) const = default;
};

// The 69 lines of a profile.
QStringList ProfileLines(const AppearanceProfile& p);

// How a read went.
struct ProfileReadResult {
    bool Found = false;     // the file existed and could be opened
    int BadLine = 0;        // the first line that was missing or not a number (1-based), 0 none
    bool Truncated = false; // the bad line was missing: the file ended early
    // Why the file was not read (Found false): Missing, or a refusal such as
    // a path that is no regular file or a file far too large for a profile.
    platform::FileFault Fault = platform::FileFault::None;
    bool Complete() const { return Found && BadLine == 0; }
};

// Takes the lines in table order into p. Reading stops at the first line that
// is missing or holds text where a number belongs; that line and the ones
// after it keep the values p had before.
ProfileReadResult ParseProfileLines(const QStringList& lines, AppearanceProfile& p);

// Reads a profile file into p (see ParseProfileLines). A file that does not
// exist leaves p unchanged and reports Found false. The text is taken as
// UTF-8 when it is valid UTF-8, otherwise as Windows-1250.
ProfileReadResult ReadAppearanceProfile(const QString& path, AppearanceProfile& p);

// Writes the 69 lines (UTF-8) through a temporary file, so a failed write
// leaves an existing profile whole. A path of fewer than 2 characters writes
// nothing and returns true, as the writer ignores such a name. On failure
// returns false with the reason in *fault. A link at the name is replaced,
// unless links are followed (the default profile in the user's own
// settings folder, where a link is the user's own).
bool WriteAppearanceProfile(const QString& path, const AppearanceProfile& p,
                            platform::FileFault* fault = nullptr,
                            platform::Links links = platform::Links::Refused);
// The most a profile file may hold; a larger file is refused unread.
inline constexpr int64_t MaxProfileBytes = 1 << 20;

// Where profiles live. The program folder may be read-only, so a profile is
// read from the user's configuration folder when it is there, otherwise from
// the program folder (or its "data" folder, where the program ships its
// looks); it is always written to the configuration folder.
struct ProfileFolders {
    QString ProgramFolder;
    QString ConfigFolder;

    QString ReadPath(const QString& name) const;  // empty when found nowhere
    QString WritePath(const QString& name) const; // in ConfigFolder
};

// --- applying -----------------------------------------------------------

// Font flags from the four styles and back. SetFontFlags sets or clears
// each of the four styles; other styles of the font stay.
struct FontStyles {
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};
int32_t GetFontFlags(const FontStyles& s);
void SetFontFlags(FontStyles& s, int32_t flags);

// The RGB of a profile colour: a non-negative value is red in the low byte,
// then green, then blue; a negative value is a system colour (its low byte is
// the system colour index) and takes the nearest role of the palette.
QRgb ProfileColourToRgb(int32_t value, const QPalette& palette);

// Sizes the position limits depend on.
struct PositionLimits {
    int32_t ModelWidth = 0, ModelHeight = 0; // the model window
    int32_t ChartWidth = 0, ChartHeight = 0; // the chart window
};
// A stored position brought within the windows: a top below the model
// window's height - 30 becomes its height - 65; the scheme chooser's and the
// group list window's left beyond the model window's width - 20 becomes its
// width - 130; for the chart window's legend panel the chart window's height
// (top -> height - 65) and width - 20 (left -> width - 130) are the limits.
WindowPosition LimitPosition(ProfileWindow w, WindowPosition pos, const PositionLimits& lim);

} // namespace kelta

namespace kelta {

// Messages of the profile in the language (0 Polish, 1 English).
QString ProfileDamagedMessage(uint8_t language, const QString& path, int badLine);
QString ProfileWriteFailedMessage(uint8_t language, const QString& path, const QString& reason);

} // namespace kelta
