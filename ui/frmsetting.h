#pragma once
// The settings screen "تنظيمات": the workstation's background colour and
// font for windows opened afterwards.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class frmSetting : public QWidget {
    Q_OBJECT
public:
    explicit frmSetting(QWidget *parent = nullptr);
    QLabel *Label1 = nullptr;     // shows the background colour
    QLabel *lbFontName = nullptr; // face and size
    QPushButton *Command1 = nullptr;
    QPushButton *cmdFount = nullptr;
    QPushButton *cmdSave = nullptr;

    // The colour and font dialogs come from the program's prompts.
    void chooseColor();
    void chooseFont();
    void save();

private:
    void showStored();
};

// Registers the screen for its menu item.
void RegisterSettingScreen();
