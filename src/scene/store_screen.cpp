/*
 * Builds a complete store on one canvas: header, tabs, four panels of which one shows at a time,
 * and two pop-ups. The ArcheryShop behaviour sits on that same canvas, so buttons call methods on
 * the canvas and the builders fill the shop's fields with the parts they make. Only the close
 * button may lead elsewhere, to the target given in StoreExit. Tabs and panels are made in the
 * same order, and each slot or row gets names that tell its buttons apart.
 */
#include <array>
#include <string>

#include "flow/ui_manager.hpp"
#include "platform/canvas.hpp"
#include "platform/scene.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "scene/main_scene.hpp"
#include "scene/screen_parts.hpp"
#include "scene/theme.hpp"
#include "scene/ui_builder.hpp"
#include "state/game_names.hpp"
#include "store/archery_shop.hpp"

namespace qp::scene {

namespace {

// The store's layout, in canvas pixels from the screen's centre.
constexpr Box kPanelArea{{108, -40}, {796, 500}};
// The strip spans x = -465 to -305 and the panel area begins at -290, so the two stay 15 pixels
// apart.
constexpr Vec2 kTabStrip{-385, 28};
constexpr Vec2 kTabSize{160, 64};
// One height per tab, in the order of the captions in buildTabs. Steps of 72 leave 8 pixels
// between tabs 64 high.
constexpr float kTabYs[] = {40, -32, -104, -176};
constexpr Vec2 kPointerSize{30, 30};
// Just left of the tabs: their edge is at -80 in the strip and the pointer ends at -85.
constexpr float kPointerX = -100;
constexpr float kHeadingY = 192;

// A slot is its card; the item control on it is a square glow a little larger than the card,
// reaching down over the top of the price tag so that a press there buys too. Heights are
// from the card's centre.
constexpr Vec2 kCardSize{130, 130};
// Centred at -10, the control reaches from 78 down to -98. The tag spans -68 to -108, so the upper
// 30 of its 40 pixels take the press.
constexpr Vec2 kItemControlSize{176, 176};
constexpr float kItemControlY = -10;
constexpr float kTagY = -88;
constexpr Vec2 kTagSize{120, 40};
constexpr Vec2 kPictureSize{112, 112};
constexpr float kArrowTilt = 45;
constexpr float kSlotColumns[] = {-240, 0, 240};
// The rows are 180 apart, so the upper row's tags end at y = -33 and the lower row's cards begin
// at -40.
constexpr float kSlotRows[] = {75, -105};
// Three columns by two rows. The price table takes its size from this, and the loop in
// buildItemPanel indexes both slot arrays with it, so a longer list needs more rows there.
constexpr int kItemsPerList = 6;
// What each bow and each arrow costs, item 1 first; item 1 is owned from the first run on.
constexpr std::array<int, kItemsPerList> kItemPrices{0, 100, 250, 500, 800, 1200};
// Alpha 0 hides the control's own glow picture. The item picture, tag and marker are separate
// images with colours of their own.
constexpr Color kNotOwnedLook{1, 1, 1, 0};
constexpr Vec3 kMarkerShown{1, 1, 0};

// Used by the tips panel too, so its lines stand at the same heights as the power-up rows.
constexpr float kPowerUpRows[] = {120, 30, -60, -150};
constexpr Vec2 kIndicatorSize{34, 34};
// Centres run -30, 12, 54 and so on; indicators 34 wide at steps of 42 leave 8 pixels between
// them.
constexpr float kFirstIndicatorX = -30;
constexpr float kIndicatorSpacing = 42;
constexpr Color kUnlitIndicator{0.42f, 0.36f, 0.48f, 0.55f};
constexpr Box kBuyButton{{270, 0}, {170, 60}};

constexpr Color kVeil{0.18f, 0.06f, 0.2f, 0.6f};
// Past the screen on every side, so that it covers the letterbox bars too.
constexpr Box kVeilBox{{0, 0}, {Canvas::kSize.x * 3, Canvas::kSize.y * 3}};
constexpr Vec3 kUnlockPictureStart{0, 592, 0};
constexpr Vec3 kUnlockBurstStart{5, 5, 5};

// The veil is the root of its pop-up: all parts are made as its children, so switching this one
// object on or off shows or hides the whole dialog. It starts hidden.
GameObject& makeDialogVeil(GameObject& canvas, const char* name) {
    GameObject& veil = makeVeil(canvas, name, kVeilBox, kVeil);
    veil.setActive(false);
    return veil;
}

void makeHeading(GameObject& panel, const char* text) {
    makeLabel(panel, "heading", text, {{0, kHeadingY}, {600, 50}}, 40, theme::kInk);
}

void makeNote(GameObject& parent, const char* text, Vec2 at, int size = theme::kSmallSize) {
    makeLabel(parent, "note", text, {at, {560, 30}}, size, theme::kInk);
}

GameObject& makeCoinPrice(GameObject& parent, std::string name, Box box, int price) {
    GameObject& tag = makeImage(parent, std::move(name), "price_tag", box);
    // The text is placed in proportion to the tag. On a tag 120 wide the box is 72 wide and
    // centred 15.6 right of the middle, so it ends inside the right edge.
    makeLabel(tag, "price", std::to_string(price),
              {{box.size.x * 0.13f, 0}, {box.size.x * 0.6f, box.size.y}}, theme::kSmallSize,
              theme::kInk);
    return tag;
}

// --- tabs ---------------------------------------------------------------------------------

void buildTabs(GameObject& canvas, GameObject& shopObject, ArcheryShop& shop) {
    GameObject& strip = makeGroup(canvas, "store_tabs", {kTabStrip, {kTabSize.x, 300}});
    const char* captions[] = {"Power-ups", "Bows", "Arrows", "Tips"};
    for (int i = 0; i < 4; ++i) {
        // The name ends in the index from 0. Tab 0 starts with the selected picture and has the
        // pointer beside it, in step with the power-ups panel that buildStore leaves showing.
        GameObject& tab =
            makeButton(strip, "storemenu" + std::to_string(i),
                       i == 0 ? "store_tab_selected" : "store_tab", {{0, kTabYs[i]}, kTabSize});
        makeCaption(tab, captions[i], {0, 3}, {150, 40}, 24);
        onClick(tab, shopObject, "menuStore_Items");
    }
    shop.pointer =
        &makeImage(strip, "pointer", "pointer_arrow", {{kPointerX, kTabYs[0]}, kPointerSize});
}

// --- bows and arrows ------------------------------------------------------------------------

void buildItemSlot(GameObject& list, GameObject& shopObject, const char* itemName,
                   const char* sprite, int number, Vec2 at) {
    // Numbers count from 1 and end up in the names, the price lookup and the sprite name: bow 3 is
    // "store_bowbtn3" in slot "bows_slot3" and shows "Bow 3". The nesting is list, slot, item, and
    // the marker, price and picture all hang on the item.
    const std::string n = std::to_string(number);
    GameObject& slot =
        makeImage(list, list.name() + "_slot" + n, "store_item_frame", {at, kCardSize});
    GameObject& item =
        makeButton(slot, itemName + n, "unlock_burst", {{0, kItemControlY}, kItemControlSize});
    item.getComponent<UiImage>()->setColor(kNotOwnedLook);
    // Bows and arrows share this handler, so the list goes along as the argument that tells which
    // of the two was pressed.
    onClick(item, shopObject, "open_BowAndArrow", Ref<GameObject>(list));

    // Children are placed from the item control's centre, which lies 10 below the card's. The tag
    // height of -88 from the card therefore becomes -78 here, and the picture moves up by 10 to
    // get back to the card's centre.
    const float tagY = kTagY - kItemControlY;
    // Occupies the same box as the price tag made after it.
    GameObject& marker = makeImage(item, "marker", "button_pill", {{0, tagY}, kTagSize});
    makeCaption(marker, "Use", {0, 3}, {100, 32}, theme::kSmallSize);
    marker.transform().setLocalScale(kMarkerShown);
    // The number has to lie in 1 to kItemsPerList, as the table counts from 0: number 3 reads
    // entry 2 and costs 250. That price also becomes part of the tag's name, "price_250".
    const int price = kItemPrices[static_cast<std::size_t>(number - 1)];
    makeCoinPrice(item, "price_" + std::to_string(price), {{0, tagY}, kTagSize}, price);

    GameObject& picture =
        makeImage(item, "picture", sprite + n, {{0, -kItemControlY}, kPictureSize});
    picture.getComponent<UiImage>()->setPreserveAspect(true);
    // The tilt hangs on the list's name, so renaming the arrows list in buildStore would leave its
    // arrows untilted.
    if (list.name() == "arrows") picture.transform().setLocalEulerAngles({0, 0, kArrowTilt});
}

GameObject& buildItemPanel(GameObject& panels, GameObject& shopObject, const char* listName,
                           const char* heading, const char* note, const char* itemName,
                           const char* sprite) {
    GameObject& panel =
        makeGroup(panels, std::string(listName) + "_panel", {{0, 0}, kPanelArea.size});
    makeHeading(panel, heading);
    makeNote(panel, note, {0, kHeadingY - 32});
    // The slots get a group apart from the heading and note. It is this list that is returned and
    // kept by the shop, so its children are the item slots alone, in item order.
    GameObject& list = makeGroup(panel, listName, {{0, 0}, {720, 400}});
    // Fills row by row: item 5 has i = 4, so column 1 and row 1, at {0, -105}.
    for (int i = 0; i < kItemsPerList; ++i)
        buildItemSlot(list, shopObject, itemName, sprite, i + 1,
                      {kSlotColumns[i % 3], kSlotRows[i / 3]});
    return list;
}

// --- power-ups ------------------------------------------------------------------------------

struct PowerUpLook {
    const char* name;
    const char* sprite;
    const char* caption;
    const char* note;
    // Names the ArcheryShop field that is to hold this row, which lets one builder serve all four
    // power-ups.
    Ref<GameObject> ArcheryShop::*field;
};

void buildPowerUpRow(GameObject& panel, GameObject& shopObject, ArcheryShop& shop,
                     const PowerUpLook& look, float y) {
    // Children 0 to 3 are the level indicators and the buy button sits under the row, so the
    // row's name is what tells the buy handler which power-up it sells.
    GameObject& row = makeGroup(panel, look.name, {{0, y}, {700, 80}});
    // Made before everything else in the row to keep the indicators as the first children. All
    // start dimmed by tint over the same picture, whatever level is owned.
    for (int i = 0; i < ArcheryShop::kPowerUpTopLevel; ++i)
        makeImage(
            row, "level" + std::to_string(i + 1), "indicator_on",
            {{kFirstIndicatorX + kIndicatorSpacing * static_cast<float>(i), 0}, kIndicatorSize},
            kUnlitIndicator);
    GameObject& buy = makeButton(row, std::string("buy_") + look.name, "button_pill", kBuyButton);
    makeImage(buy, "coin", "coin", {{-42, 3}, {34, 34}});
    makeCaption(buy, std::to_string(ArcheryShop::kPowerUpPrice).c_str(), {14, 3}, {80, 40},
                theme::kBodySize);
    onClick(buy, shopObject, "powerUp");

    // The icon and texts come after the indicators and the button, so they do not shift the child
    // positions noted above.
    GameObject& frame = makeImage(row, "icon_frame", "store_item_frame", {{-320, 0}, {76, 76}});
    makeImage(frame, "icon", look.sprite, {{0, 0}, {60, 60}});
    GameObject& caption = makeLabel(row, "name", look.caption, {{-185, 14}, {170, 34}},
                                    theme::kBodySize, theme::kInk);
    caption.getComponent<UiText>()->setAlign(TextAlign::Left);
    GameObject& note = makeLabel(row, "note", look.note, {{-185, -16}, {170, 26}}, 17, theme::kInk);
    note.getComponent<UiText>()->setAlign(TextAlign::Left);
    // Keeps the whole row, from which the indicators can be reached as children.
    shop.*(look.field) = &row;
}

void buildPowerUpPanel(GameObject& panels, GameObject& shopObject, ArcheryShop& shop) {
    GameObject& panel = makeGroup(panels, "powerups_panel", {{0, 0}, kPanelArea.size});
    makeHeading(panel, "Power-ups");
    // One entry per height in kPowerUpRows, from the top down. The first name becomes the row's
    // object name, the second the icon's sprite.
    const PowerUpLook looks[] = {
        {names::kBombPowerUp, names::kBombCargo, "Bomb", "A bigger blast",
         &ArcheryShop::Bomb_PowerUp},
        {names::kSwordPowerUp, names::kSwordCargo, "Swords", "More swords",
         &ArcheryShop::Sword_PowerUp},
        {names::kBladePowerUp, names::kBladeCargo, "Blade", "A longer spin",
         &ArcheryShop::Blade_PowerUp},
        {names::kSlowDownPowerUp, names::kSlowDownCargo, "Slow-down", "Slower for longer",
         &ArcheryShop::SlowDown_PowerUp},
    };
    for (int i = 0; i < 4; ++i) buildPowerUpRow(panel, shopObject, shop, looks[i], kPowerUpRows[i]);
}

// --- tips -----------------------------------------------------------------------------------

void buildTipsPanel(GameObject& panels) {
    GameObject& panel = makeGroup(panels, "tips_panel", {{0, 0}, kPanelArea.size});
    makeHeading(panel, "Tips");
    struct Tip {
        const char* sprite;
        const char* text;
    };
    const Tip tips[] = {
        {names::kCoinPackage, "Pop a bubble with a coin bag: 3 coins."},
        {"Bow 3", "A finer bow reloads faster."},
        {"Arrow 3", "A finer arrow pops more bubbles per shot."},
        {names::kBombCargo, "Every power-up level makes it last or hit harder."},
    };
    for (int i = 0; i < 4; ++i) {
        const float y = kPowerUpRows[i];
        // Frames line up with the icon frames of the power-ups panel, at x = -320. The texts are
        // left-aligned in boxes 600 wide centred at 60, so they all start at -240.
        GameObject& frame =
            makeImage(panel, "tip_frame", "store_item_frame", {{-320, y}, {76, 76}});
        makeImage(frame, "tip_icon", tips[i].sprite, {{0, 0}, {58, 58}})
            .getComponent<UiImage>()
            ->setPreserveAspect(true);
        GameObject& text = makeLabel(panel, "tip", tips[i].text, {{60, y}, {600, 40}},
                                     theme::kBodySize, theme::kInk);
        text.getComponent<UiText>()->setAlign(TextAlign::Left);
    }
}

// --- pop-ups and the frame ------------------------------------------------------------------

void buildUnlockPopUp(GameObject& canvas, GameObject& shopObject, ArcheryShop& shop) {
    GameObject& popUp = makeDialogVeil(canvas, "NewItem_Unlock");
    makeImage(popUp, "unlock_panel", "panel", {{0, 0}, {540, 420}});
    GameObject& burst = makeImage(popUp, "unlock_burst", "unlock_burst", {{0, 0}, {360, 360}});
    // Five times the 360 pixel burst is 1800 across, wider than the 1024 pixel screen.
    burst.transform().setLocalScale(kUnlockBurstStart);
    makeLabel(popUp, "unlock_heading", "Unlocked!", {{0, 160}, {480, 60}}, theme::kHeadingSize,
              theme::kInk);
    GameObject& picture = makeImage(popUp, "unlock_picture", "Bow 1", {{0, 0}, {300, 220}});
    picture.getComponent<UiImage>()->setPreserveAspect(true);
    // Replaces the centre given in the box above. At y = 592 a picture 220 high has its lower edge
    // at 482, well over the screen's top at 300, so it is out of view until it is moved.
    picture.transform().setLocalPosition(kUnlockPictureStart);
    GameObject& ok =
        makeIconButton(popUp, "unlockokbtn", "button_round", "icon_ok", {{0, -140}, kRoundButton});
    onClick(ok, shopObject, "NewItem_UnclockFun");
    // Back presses the same button, so the pop-up is left through the same handler either way.
    answers(ok, {Shortcut::Back});
    shop.NewItem_Unlock = &popUp;
}

void buildInsufficientCoinsDialog(GameObject& canvas, GameObject& shopObject, ArcheryShop& shop) {
    GameObject& dialog = makeDialogVeil(canvas, "InsufficientCoins_DialogBox");
    GameObject& panel =
        makeImage(dialog, "insufficient_panel", "panel_small", {{0, 0}, {460, 300}});
    makeLabel(panel, "heading", "Not enough coins", {{0, 88}, {400, 50}}, 36, theme::kInk);
    makeImage(panel, "coin", names::kCoinPackage, {{-150, 18}, {64, 64}});
    // The sentence is split over two labels. They stand 30 apart, the height of a note's box, so
    // the lines stack without overlapping.
    makeNote(panel, "Pop coin bags in a round", {40, 32}, theme::kBodySize);
    makeNote(panel, "to earn more.", {40, 2}, theme::kBodySize);
    GameObject& ok = makeIconButton(panel, "insufficientokbtn", "button_round", "icon_ok",
                                    {{0, -85}, kRoundButton});
    onClick(ok, shopObject, "InsufficientCoins_DialogBox_Ok");
    answers(ok, {Shortcut::Back});
    shop.InsufficientCoins_DialogBox = &dialog;
}

void buildHeader(GameObject& canvas, const StoreExit& exit, ArcheryShop& shop) {
    makeTitle(canvas, "Store", {60, 250}, 64);
    GameObject& counter = makeImage(canvas, "coin_counter", "price_tag", {{300, 250}, {180, 56}});
    GameObject& balance = makeLabel(counter, "TotalScore_text", "0", {{24, 0}, {110, 44}},
                                    theme::kButtonTextSize, theme::kInk);
    // The shop keeps the text component rather than its object, and the "0" is only the text until
    // a balance is written there.
    shop.TotalScore_text = balance.getComponent<UiText>();
    GameObject& close = makeIconButton(canvas, "closestorebtn", "button_round", "icon_close",
                                       {{455, 250}, {76, 76}});
    // Dereferences the target, so buildStore has to replace a null one before it calls this.
    onClick(close, *exit.target, exit.method);
    answers(close, {Shortcut::Back});
}

}  // namespace

GameObject& buildStore(Scene& scene, std::string canvasName, int sortOrder, StoreExit exit) {
    GameObject& canvas = makeCanvas(scene, std::move(canvasName), sortOrder, false);
    // The store covers the screen it was opened from; a press between its panels must not
    // reach that screen's controls.
    canvas.getComponent<Canvas>()->setModal(true);
    // Placed on the canvas itself, which is why the canvas is passed twice below, once as the
    // parent and once as the object whose methods the buttons call.
    auto& shop = canvas.addComponent<ArcheryShop>();
    makeImage(canvas, "background", "menu_bg", kFullScreen);
    // Without a target the store's own canvas takes the close press, so the given method then has
    // to belong to a behaviour on it.
    if (!exit.target) exit.target = &canvas;
    buildHeader(canvas, exit, shop);
    buildTabs(canvas, canvas, shop);

    GameObject& panels = makeImage(canvas, "bigstore_bg", "panel", kPanelArea);
    // The order of these four calls fixes the child indices: 0 power-ups, 1 bows, 2 arrows, 3
    // tips, the same as the tabs.
    buildPowerUpPanel(panels, canvas, shop);
    shop.bows_submenu = &buildItemPanel(panels, canvas, "bows", "Bows",
                                        "A finer bow reloads faster.", "store_bowbtn", "Bow ");
    shop.arrows_submenu =
        &buildItemPanel(panels, canvas, "arrows", "Arrows",
                        "A finer arrow pops more bubbles per shot.", "store_arrowbtn", "Arrow ");
    buildTipsPanel(panels);
    // Hides all panels but child 0. It runs after the last panel is made, as one added later would
    // stay visible over the first.
    for (int i = 1; i < panels.childCount(); ++i) panels.child(i)->setActive(false);
    shop.bigstore_bg = &panels;

    // Made after the header, tabs and panels so that their veils lie over all of these.
    buildUnlockPopUp(canvas, canvas, shop);
    buildInsufficientCoinsDialog(canvas, canvas, shop);
    return canvas;
}

// Ties a store to the flow: order 20 sets it above the menus at 10 and below the settings at 35,
// and closing goes to the flow object.
void buildStoreScreen(Scene& scene, UI_Manager& flow) {
    flow.game_archeryStoreCanvas =
        &buildStore(scene, "game_archeryStoreCanvas", 20, {&flow.gameObject(), "tap_closeShop"});
}

}  // namespace qp::scene
