#pragma once
// TForm5: the group list window ("Pokaż grupę"), a narrow child overlay of
// the model window with one check box per named group. Ticks choose the
// groups drawn, a double click shows one group alone, the two select buttons
// tick or untick them all, "Wszystkie" shows everything and closes, "Kasuj"
// deletes the ticked groups.

#include <QFrame>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/neighbours.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kelta {

class ModelStore;

class TForm5 : public QFrame {
    Q_OBJECT
  public:
    // What it uses of the other windows.
    using Services = Uses<ModelFileControls, ModelViewControls, SchemeListControls, UndoControls,
                          ResultsFileCommands, SolidViewServices, MeshServices>;

    TForm5(ModelStore& store, Services nb, QWidget* host);

    // Captions, hint and colours in the current language.
    void FormActivate();
    // The model window's opener: the list of the group names (item k for
    // group k + 1) ticked as given, the window at a point of the model
    // window (150, 100), shown.
    void Show(const QStringList& names, const std::vector<bool>& checked, const QPoint& at);
    void AnulujZamknijWyborGrup();   // "Zamknij"
    void Wybierzwszystkiegrupy();    // "Wszystkie"
    void CheckListBox1ClickCheck(int item);
    void CheckListBox1DblClick(int item);
    void CheckListBox1Click();
    void Button3Click(); // "Wybierz wszystko"
    void Button4Click(); // "Odznacz wszystko"
    void Button5Click(); // "Kasuj"
    // The cleaning's group reset at 256 groups.
    void ListBox1KasujGrupy();

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;

  private:
    // The list rebuilt with the names, item k ticked when ticked(k).
    void Fill(const QStringList& names, const std::function<bool(int)>& ticked);
    // The depth order when the solid view is on, then the picture.
    void Redraw();
    // Every item ticked (every named group drawn) or none.
    void TickEveryItem(bool ticked);
    ModelStore& store_;
    Services nb_;
    bool filling_ = false;
};

} // namespace kelta
