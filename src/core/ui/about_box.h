#pragma once
// TAboutBox: the About box (the program's icon, name and version), closed
// with "OK"; and TCalc, a form created at start and never shown.

#include <QDialog>
#include <QWidget>

class QFrame;

namespace kelta {

class ModelStore;

class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutBox(ModelStore& store, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    ModelStore& store_;
};

class TCalc : public QWidget {
    Q_OBJECT
  public:
    explicit TCalc(QWidget* parent = nullptr);
    QFrame* Banner = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kelta
