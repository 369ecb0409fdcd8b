/*
 * Gives ribbon controls, submenus and menu items names that the compiler can check. A small value
 * type wraps a pointer to a string literal, and a struct of constants, the one friend allowed to
 * build it from text, holds the list. Table rows carry these values. The builder's result is then
 * searched by the text inside them, so the value's type guards the spelling while the text does
 * the matching at run time. Everything here is constexpr or inline, so tables with static storage
 * can use the constants without depending on the order of initialisation between source files.
 */
#pragma once
// The object names of what the ribbon's builder makes from the command
// table: every control, every submenu of the application menu and every
// item of the submenus and of the quick-access bar. The table's rows and
// every lookup of a ribbon control use these constants; only this list
// makes a RibbonName, so a lookup by a name the table does not hold does
// not compile. The names themselves are the controls' object names, which
// stored ribbon settings rely on: never rename one.

#include <QString>
#include <ostream>
#include <string_view>

namespace kelta {

// A value that is cheap to copy, as it holds one pointer and owns nothing. Having the type proves
// that the text came from the list below or is empty; it doesn't prove that a control was made
// under it. RibbonControls::Get therefore still returns nullptr when nothing with that name and
// the requested type was added, and callers have to allow for that.
class RibbonName {
  public:
    // The empty name: a row that makes no item of its own.
    constexpr RibbonName() = default;
    // The pointer leads to a string literal, so it stays valid for the whole run and must not be
    // freed. For the empty name it is "" and not nullptr, so callers can read it without a null
    // check.
    constexpr const char* Text() const { return text_; }
    // Builds a new QString on each call, for the QString keys that RibbonControls stores and
    // searches. Latin-1 maps each byte to one character, which suits the plain ASCII names below;
    // a name with Polish letters in a UTF-8 source file would come out garbled and match no object
    // name.
    QString Name() const { return QString::fromLatin1(text_); }
    friend constexpr bool operator==(RibbonName a, RibbonName b) {
        // Compares the characters, not the pointers: whether two equal literals share one address
        // is up to the compiler, so a pointer test could differ between builds. The whole text
        // counts, so Scalaj and Scalaj1 differ, while two default-made names are equal.
        // string_view must not be given nullptr, which the "" default of text_ rules out.
        return std::string_view(a.text_) == std::string_view(b.text_);
    }

  private:
    // Lets the constants below reach the private constructor. Without it their initialisers would
    // not compile, and making the constructor public instead would let any file invent a name.
    friend struct Ribbon;
    // Keeps the pointer without copying the characters, so the argument has to outlive every copy
    // of the name; the literals below do. Being explicit, it also stops a bare string from turning
    // into a RibbonName where one is expected.
    constexpr explicit RibbonName(const char* text) : text_(text) {}
    // The default makes RibbonName{} usable as "no name", as in the menu argument of
    // AdoptMenuAction and in rows that leave their Menu or Action empty.
    const char* text_ = "";
};

// As its text in messages (a test's trace names the control).
inline std::ostream& operator<<(std::ostream& out, RibbonName name) {
    // Writes the bare text without quotes, so the empty name leaves nothing in the message.
    return out << name.Text();
}

// Acts as a scope for the constants and needs no instance. It has to follow the complete
// RibbonName class, since each member is a constexpr object of that type. Each name is spelled
// twice, as identifier and as text, and the compiler doesn't compare the two: a slip in the text
// still compiles, but the lookup then searches for the wrong string. Keep each text unique as
// well, because two constants with the same text compare equal and RibbonControls::Get would
// return the first match of the requested type for both.
struct Ribbon {
    // The controls, in the order of the table.
    static constexpr RibbonName SpeedButton17{"SpeedButton17"};
    static constexpr RibbonName SpeedButton62{"SpeedButton62"};
    static constexpr RibbonName SpeedButton19{"SpeedButton19"};
    static constexpr RibbonName SpeedButton46{"SpeedButton46"};
    static constexpr RibbonName SpeedButton61{"SpeedButton61"};
    static constexpr RibbonName SpeedButton42{"SpeedButton42"};
    static constexpr RibbonName MonitorModel{"MonitorModel"};
    static constexpr RibbonName SpeedButton12{"SpeedButton12"};
    static constexpr RibbonName SpeedButton20{"SpeedButton20"};
    // This name finds the field itself. The caption beside a field is kept under the field's name
    // with "Caption" after it, here "SpinEdit5Caption", which has no constant and is looked up
    // through the QString overload of Get.
    static constexpr RibbonName SpinEdit5{"SpinEdit5"};
    static constexpr RibbonName ComboBox4{"ComboBox4"};
    static constexpr RibbonName SpeedButton6{"SpeedButton6"};
    static constexpr RibbonName SpeedButton11{"SpeedButton11"};
    static constexpr RibbonName SpeedButton45{"SpeedButton45"};
    static constexpr RibbonName CheckBox1{"CheckBox1"};
    static constexpr RibbonName CheckBox3{"CheckBox3"};
    static constexpr RibbonName CheckBox10{"CheckBox10"};
    static constexpr RibbonName CheckBox6{"CheckBox6"};
    static constexpr RibbonName CheckBox7{"CheckBox7"};
    static constexpr RibbonName CheckBox9{"CheckBox9"};
    static constexpr RibbonName CheckBox11{"CheckBox11"};
    static constexpr RibbonName CheckBox12{"CheckBox12"};
    static constexpr RibbonName CheckBox13{"CheckBox13"};
    static constexpr RibbonName CheckBox14{"CheckBox14"};
    static constexpr RibbonName CheckBox15{"CheckBox15"};
    static constexpr RibbonName CheckBox16{"CheckBox16"};
    // The numbers are part of the names and give no order: CheckBox21 stands before CheckBox20
    // here. Lookups go by text, so a constant's position has no effect on them.
    static constexpr RibbonName CheckBox21{"CheckBox21"};
    static constexpr RibbonName CheckBox20{"CheckBox20"};
    static constexpr RibbonName SpeedButton13{"SpeedButton13"};
    static constexpr RibbonName SpeedButton44{"SpeedButton44"};
    static constexpr RibbonName CheckBox2{"CheckBox2"};
    static constexpr RibbonName DodajPunkt{"DodajPunkt"};
    static constexpr RibbonName DodajLinie{"DodajLinie"};
    static constexpr RibbonName DodajPowierzchnie{"DodajPowierzchnie"};
    static constexpr RibbonName DodajBryle{"DodajBryle"};
    static constexpr RibbonName SpeedButton25{"SpeedButton25"};
    static constexpr RibbonName SpeedButton26{"SpeedButton26"};
    static constexpr RibbonName SpeedButton27{"SpeedButton27"};
    static constexpr RibbonName SpeedButton28{"SpeedButton28"};
    static constexpr RibbonName SpeedButton7{"SpeedButton7"};
    // The prefix of a name doesn't decide what is made. That comes from the Kind of the control's
    // row, and RibbonKind has no radio group, so check the row before choosing the type to pass to
    // Get.
    static constexpr RibbonName RadioGroup1{"RadioGroup1"};
    static constexpr RibbonName SpeedButton2{"SpeedButton2"};
    static constexpr RibbonName SpeedButton69{"SpeedButton69"};
    static constexpr RibbonName SpeedButton9{"SpeedButton9"};
    static constexpr RibbonName Grupuj2{"Grupuj2"};
    static constexpr RibbonName Odgrupuj1{"Odgrupuj1"};
    static constexpr RibbonName EdytujGrupe{"EdytujGrupe"};
    static constexpr RibbonName Flip1{"Flip1"};
    static constexpr RibbonName SpeedButton18{"SpeedButton18"};
    static constexpr RibbonName SpeedButton33{"SpeedButton33"};
    static constexpr RibbonName Scalaj1{"Scalaj1"};
    static constexpr RibbonName SpeedButton14{"SpeedButton14"};
    static constexpr RibbonName SpeedButton16{"SpeedButton16"};
    static constexpr RibbonName SpeedButton23{"SpeedButton23"};
    static constexpr RibbonName PodzialLinii1{"PodzialLinii1"};
    static constexpr RibbonName przezRozmiar2{"przezRozmiar2"};
    static constexpr RibbonName Dziellinie1{"Dziellinie1"};
    static constexpr RibbonName NaCzesci1{"NaCzesci1"};
    static constexpr RibbonName SpeedButton53{"SpeedButton53"};
    static constexpr RibbonName SpeedButton52{"SpeedButton52"};
    static constexpr RibbonName SpeedButton65{"SpeedButton65"};
    static constexpr RibbonName SpeedButton76{"SpeedButton76"};
    static constexpr RibbonName SpeedButton56{"SpeedButton56"};
    static constexpr RibbonName SpeedButton59{"SpeedButton59"};
    static constexpr RibbonName SpeedButton78{"SpeedButton78"};
    static constexpr RibbonName SpeedButton55{"SpeedButton55"};
    static constexpr RibbonName SpeedButton58{"SpeedButton58"};
    static constexpr RibbonName SpeedButton64{"SpeedButton64"};
    static constexpr RibbonName SpeedButton54{"SpeedButton54"};
    static constexpr RibbonName SpeedButton24{"SpeedButton24"};
    static constexpr RibbonName SpeedButton15{"SpeedButton15"};
    static constexpr RibbonName SpeedButton29{"SpeedButton29"};
    static constexpr RibbonName CheckBox4{"CheckBox4"};
    // Names of this form can also be put together at run time: "Edit%1" with 9 gives "Edit9". Such
    // a lookup takes a QString and bypasses the check this list provides, so a changed text here
    // would show up as a nullptr and not as a compile error.
    static constexpr RibbonName Edit9{"Edit9"};
    static constexpr RibbonName Edit10{"Edit10"};
    static constexpr RibbonName Edit11{"Edit11"};
    static constexpr RibbonName SpeedButton50{"SpeedButton50"};
    static constexpr RibbonName SpeedButton51{"SpeedButton51"};
    static constexpr RibbonName CheckBox8{"CheckBox8"};
    static constexpr RibbonName CheckBox5{"CheckBox5"};
    static constexpr RibbonName SpeedButton4{"SpeedButton4"};
    static constexpr RibbonName SpeedButton5{"SpeedButton5"};
    static constexpr RibbonName SpinEdit11{"SpinEdit11"};
    static constexpr RibbonName SpinEdit6{"SpinEdit6"};
    static constexpr RibbonName Button2{"Button2"};
    static constexpr RibbonName SpeedButton43{"SpeedButton43"};
    static constexpr RibbonName SpeedButton68{"SpeedButton68"};
    static constexpr RibbonName SpeedButton71{"SpeedButton71"};
    static constexpr RibbonName SpeedButton70{"SpeedButton70"};
    static constexpr RibbonName SpinEdit10{"SpinEdit10"};
    static constexpr RibbonName SpinEdit12{"SpinEdit12"};
    static constexpr RibbonName Edit5{"Edit5"};
    static constexpr RibbonName Edit8{"Edit8"};
    static constexpr RibbonName Label55{"Label55"};
    static constexpr RibbonName Edit6{"Edit6"};
    static constexpr RibbonName Edit7{"Edit7"};
    static constexpr RibbonName SpinEdit15{"SpinEdit15"};
    static constexpr RibbonName SpinEdit14{"SpinEdit14"};
    static constexpr RibbonName SpeedButton73{"SpeedButton73"};
    static constexpr RibbonName SpeedButton72{"SpeedButton72"};
    static constexpr RibbonName Button2Dynamika{"Button2Dynamika"};
    static constexpr RibbonName SpeedButton74{"SpeedButton74"};
    static constexpr RibbonName SpinEdit13{"SpinEdit13"};
    static constexpr RibbonName SpinEdit2{"SpinEdit2"};
    static constexpr RibbonName Edit2{"Edit2"};
    static constexpr RibbonName SpeedButton67{"SpeedButton67"};
    static constexpr RibbonName SpeedButton66{"SpeedButton66"};
    static constexpr RibbonName SpeedButton75{"SpeedButton75"};
    static constexpr RibbonName SpinEdit3{"SpinEdit3"};
    static constexpr RibbonName SpinEdit7{"SpinEdit7"};
    static constexpr RibbonName SpinEdit8{"SpinEdit8"};
    static constexpr RibbonName SpinEdit4{"SpinEdit4"};
    static constexpr RibbonName SpinEdit9{"SpinEdit9"};
    static constexpr RibbonName Edit3{"Edit3"};
    static constexpr RibbonName Edit1{"Edit1"};
    static constexpr RibbonName Edit4{"Edit4"};
    static constexpr RibbonName SpeedButton100{"SpeedButton100"};
    static constexpr RibbonName SpeedButton85{"SpeedButton85"};
    static constexpr RibbonName SpeedButton34{"SpeedButton34"};
    static constexpr RibbonName MonitorWidok{"MonitorWidok"};
    // The names from here to SpeedButton14Widok repeat earlier ones with "Widok" added. Object
    // names identify one control each, so SpeedButton25 and SpeedButton25Widok are separate
    // entries, and a command that serves both has to take and connect each of them.
    static constexpr RibbonName SpeedButton25Widok{"SpeedButton25Widok"};
    static constexpr RibbonName SpeedButton26Widok{"SpeedButton26Widok"};
    static constexpr RibbonName SpeedButton27Widok{"SpeedButton27Widok"};
    static constexpr RibbonName SpeedButton28Widok{"SpeedButton28Widok"};
    static constexpr RibbonName SpeedButton7Widok{"SpeedButton7Widok"};
    static constexpr RibbonName Grupuj2Widok{"Grupuj2Widok"};
    static constexpr RibbonName EdytujGrupeWidok{"EdytujGrupeWidok"};
    static constexpr RibbonName Flip1Widok{"Flip1Widok"};
    static constexpr RibbonName SpeedButton18Widok{"SpeedButton18Widok"};
    static constexpr RibbonName SpeedButton33Widok{"SpeedButton33Widok"};
    static constexpr RibbonName SpeedButton14Widok{"SpeedButton14Widok"};
    static constexpr RibbonName SpeedButton80{"SpeedButton80"};
    static constexpr RibbonName SpeedButton79{"SpeedButton79"};
    static constexpr RibbonName SpeedButton89{"SpeedButton89"};
    static constexpr RibbonName SpeedButton92{"SpeedButton92"};
    static constexpr RibbonName SpeedButton82{"SpeedButton82"};
    static constexpr RibbonName SpeedButton93{"SpeedButton93"};
    static constexpr RibbonName SpeedButton94{"SpeedButton94"};
    static constexpr RibbonName SpeedButton95{"SpeedButton95"};
    static constexpr RibbonName SpeedButton96{"SpeedButton96"};
    static constexpr RibbonName SpeedButton88{"SpeedButton88"};
    static constexpr RibbonName SpeedButton97{"SpeedButton97"};
    static constexpr RibbonName SpeedButton86{"SpeedButton86"};
    static constexpr RibbonName SpeedButton83{"SpeedButton83"};
    static constexpr RibbonName CheckBox23{"CheckBox23"};
    static constexpr RibbonName CheckBox24{"CheckBox24"};
    static constexpr RibbonName Edit12{"Edit12"};
    static constexpr RibbonName Edit13{"Edit13"};
    static constexpr RibbonName Edit14{"Edit14"};
    static constexpr RibbonName NodeResultsMenu1{"NodeResultsMenu1"};
    static constexpr RibbonName NodeResultsMenu2{"NodeResultsMenu2"};
    static constexpr RibbonName NodeResultsMenu3{"NodeResultsMenu3"};
    static constexpr RibbonName SpeedButton106{"SpeedButton106"};
    static constexpr RibbonName SpeedButton109{"SpeedButton109"};
    static constexpr RibbonName CheckBox19{"CheckBox19"};
    static constexpr RibbonName CheckBox22{"CheckBox22"};
    static constexpr RibbonName CheckBox17{"CheckBox17"};
    static constexpr RibbonName SpeedButton108{"SpeedButton108"};
    static constexpr RibbonName SpeedButton107{"SpeedButton107"};
    static constexpr RibbonName SpeedButton36{"SpeedButton36"};
    static constexpr RibbonName CheckBox18{"CheckBox18"};
    static constexpr RibbonName SpeedButton110{"SpeedButton110"};
    static constexpr RibbonName SpeedButton120{"SpeedButton120"};
    static constexpr RibbonName SpeedButton118{"SpeedButton118"};
    static constexpr RibbonName SpeedButton113{"SpeedButton113"};
    static constexpr RibbonName SpeedButton119{"SpeedButton119"};
    static constexpr RibbonName Spektrum1{"Spektrum1"};
    static constexpr RibbonName SpeedButton121{"SpeedButton121"};
    static constexpr RibbonName SpeedButton112{"SpeedButton112"};
    static constexpr RibbonName SpeedButton123{"SpeedButton123"};
    static constexpr RibbonName SpeedButton122{"SpeedButton122"};
    static constexpr RibbonName SpeedButton131{"SpeedButton131"};
    static constexpr RibbonName SpeedButton130{"SpeedButton130"};
    // The application menu's submenus.
    static constexpr RibbonName MenuModel{"MenuModel"};
    // A submenu's name plays two parts in the menu table: with an empty Action it marks the
    // submenu's own row, and in the Menu field of an item's row it tells which submenu holds the
    // item.
    static constexpr RibbonName MenuImportExport{"MenuImportExport"};
    static constexpr RibbonName MenuDrukuj{"MenuDrukuj"};
    static constexpr RibbonName MenuZaawansowane{"MenuZaawansowane"};
    static constexpr RibbonName MenuUstawPulpit{"MenuUstawPulpit"};
    static constexpr RibbonName MenuPomoc{"MenuPomoc"};
    // The items of the submenus and of the quick-access bar.
    static constexpr RibbonName Nowy{"Nowy"};
    static constexpr RibbonName Otworz{"Otworz"};
    static constexpr RibbonName Zapisz1{"Zapisz1"};
    static constexpr RibbonName ZapiszJako1{"ZapiszJako1"};
    static constexpr RibbonName Zamknijall{"Zamknijall"};
    static constexpr RibbonName Wklejmodel{"Wklejmodel"};
    static constexpr RibbonName Dodajpunkty{"Dodajpunkty"};
    static constexpr RibbonName ExporttoKelta{"ExporttoKelta"};
    static constexpr RibbonName ExporttoSAP4{"ExporttoSAP4"};
    static constexpr RibbonName Drukuj_obraz{"Drukuj_obraz"};
    static constexpr RibbonName Ustaw_druk{"Ustaw_druk"};
    static constexpr RibbonName ZrzucObrazy{"ZrzucObrazy"};
    // Differs from the control Scalaj1 above by one digit. Both are valid RibbonName values, so
    // mixing them up compiles and shows only when the lookup finds another object or none.
    static constexpr RibbonName Scalaj{"Scalaj"};
    static constexpr RibbonName RedukujPolpasmo{"RedukujPolpasmo"};
    static constexpr RibbonName Ustawienia{"Ustawienia"};
    static constexpr RibbonName Wyglad1{"Wyglad1"};
    static constexpr RibbonName Wyglad2{"Wyglad2"};
    static constexpr RibbonName Wyglad3{"Wyglad3"};
    static constexpr RibbonName FontWymiar{"FontWymiar"};
    static constexpr RibbonName Panelboczny1{"Panelboczny1"};
    static constexpr RibbonName FontKanwy{"FontKanwy"};
    static constexpr RibbonName Zapiszswjprofil1{"Zapiszswjprofil1"};
    static constexpr RibbonName Ladujprofil1{"Ladujprofil1"};
    static constexpr RibbonName Podpowiedzi{"Podpowiedzi"};
    static constexpr RibbonName OProgramie{"OProgramie"};
    static constexpr RibbonName Help{"Help"};
    static constexpr RibbonName Info{"Info"};
    static constexpr RibbonName Historia{"Historia"};
    static constexpr RibbonName QuickUndo{"QuickUndo"};
    static constexpr RibbonName QuickSave{"QuickSave"};
    // Separate from MonitorModel and MonitorWidok above: lookups match the full text, never a
    // prefix.
    static constexpr RibbonName Monitor{"Monitor"};
    static constexpr RibbonName QuickMainWindow{"QuickMainWindow"};
};

} // namespace kelta
