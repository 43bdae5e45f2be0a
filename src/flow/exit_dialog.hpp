#pragma once

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace qp {

class Canvas;
class UI_Manager;

// The dialog that the back key slides in over the main menu: leave, stay, or rate the game.
// It sits on an object that is always active, so that it hears the back key while its own
// canvas is hidden.
class ExitDialog : public Cloneable<ExitDialog, Behaviour> {
  public:
    static constexpr Vec3 kOpenPlace{1, 62, 0};
    static constexpr Vec3 kClosedPlace{-778, 62, 0};
    static constexpr float kSlideSeconds = 0.3f;

    // Scene data, set where the dialog is built.
    Ref<GameObject> playbtn;
    Ref<GameObject> ratebtn;
    Ref<GameObject> highscorebtn;
    Ref<GameObject> exitDialog;
    // The buttons of the screen behind the dialog, which take no press while it is open.
    std::vector<Ref<GameObject>> All_Buttons;
    // The screen on which the back key offers the dialog.
    Ref<Canvas> Main;
    // Whether the back key opened the dialog, cleared when it is closed with No.
    bool openedByBackKey = false;
    Ref<UI_Manager> ui;

    void start() override;
    void update() override;
    const CallTable& callTable() const override;

    void exitbtn();
    void BtnYes();
    void BtnNo();
    void BtnRate();

  private:
    void open();
    void close();
    void slide(Vec3 to);
    void showDialogCanvas(bool shown);
    void setButtonsTakePresses(bool take);
};

}  // namespace qp
