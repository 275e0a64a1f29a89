// The menu screens: every submenu of the two menu scripts is a screen whose
// name is its id, and every item's name is the frame of the item buttons
// that is its button. The script gives the structure; the game gives the
// look (backgrounds, texts, extra buttons) and the meaning of item values.
// Actions happen when the mouse button or key is released.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextBox.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/Edit.h"
#include "engine/ui/Language.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/Hogathlon.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// OnMenuKey compares these with what StaticGetMenuKey returns, not with the raw event code, so
// gamepad input that maps to one of them takes the same path as the key.
const unsigned int kKeyEscape = 1;
const unsigned int kKeyReturn = 28;
const unsigned int kKeyUp = 200;
const unsigned int kKeyDown = 208;
const unsigned int kKeyLeft = 203;
const unsigned int kKeyRight = 205;

// The name must be a decimal number: atoi turns text without leading digits into 0, which would
// pick frame 0. The index isn't checked here, so callers bound it by GetItemCount first.
unsigned int ItemFrame(const CMenu::Item* pSubMenu, int nItem)
{
    return static_cast<unsigned int>(atoi(pSubMenu->GetItem(nItem)->m_pszName));
}

// Where a label stands on its button, from the button's top left corner, and
// how far a pressed button's face goes down.
struct ButtonLabel
{
    int nLeft, nTop, nRight, nBottom; // nRight, nBottom from the right, bottom edges
    int nPressed;
};
// On an item button at (100, 200) that is 150 wide and 40 high, the label box runs from (104, 211)
// to (246, 227); pressed, it runs from (104, 214) to (246, 230).
const ButtonLabel kItemLabel = {4, 11, 4, 13, 3};
const ButtonLabel kModeLabel = {10, 222, 10, 16, 4};
const ButtonLabel kSportLabel = {5, 116, 5, 10, 4};

// Top and bottom both move by nDown, so a pressed label slides with the button's face and its box
// keeps its height. The frame must not be null.
RECT LabelRect(const CSprite::Frame* pFrame, const ButtonLabel& label, int bPressed)
{
    int nDown = bPressed ? label.nPressed : 0;
    int nWidth = pFrame->rcSource.right - pFrame->rcSource.left;
    int nHeight = pFrame->rcSource.bottom - pFrame->rcSource.top;
    RECT rc = {pFrame->x + label.nLeft, pFrame->y + label.nTop + nDown,
               pFrame->x + nWidth - label.nRight, pFrame->y + nHeight - label.nBottom + nDown};
    return rc;
}

} // namespace

// The frame's own x and y are its place on the screen, so the test needs no other layout data.
// Right and bottom edges are exclusive: a frame at x 10 that is 50 wide takes 10 to 59. A missing
// sprite or frame is never hit.
int CHogathlon::StaticHitFrame(CSprite* pSprite, unsigned int nFrame, int x, int y)
{
    CSprite::Frame* pFrame = pSprite ? pSprite->GetFrame(nFrame) : nullptr;
    if (pFrame == nullptr)
        return 0;
    int nWidth = pFrame->rcSource.right - pFrame->rcSource.left;
    int nHeight = pFrame->rcSource.bottom - pFrame->rcSource.top;
    return x >= pFrame->x && x < pFrame->x + nWidth && y >= pFrame->y && y < pFrame->y + nHeight;
}

// Where frames overlap the lowest index wins. No hit, a null sprite or a count of 0 gives -1,
// which callers use as "no button".
int CHogathlon::StaticFirstHit(CSprite* pSprite, int nFrames, int x, int y)
{
    for (int i = 0; i < nFrames; ++i)
    {
        if (StaticHitFrame(pSprite, static_cast<unsigned int>(i), x, y))
            return i;
    }
    return -1;
}

// A picture may be split over several surfaces; each frame names its surface and its place. Frames
// are drawn in index order, so a later one covers an earlier one where they overlap, and a frame
// without a surface is left out.
void CHogathlon::DrawSpriteFrames(CSprite* pSprite, unsigned int nFlags)
{
    if (pSprite == nullptr)
        return;
    for (unsigned int i = 0; i < pSprite->GetFrameCount(); ++i)
    {
        CSprite::Frame* pFrame = pSprite->GetFrame(i);
        CSurface* pSurface = pSprite->GetSurface(pFrame->nSurface);
        if (pSurface)
            m_pRenderDevice->DrawSurface(pFrame->x, pFrame->y, pSurface, nFlags, &pFrame->rcSource);
    }
}

void CHogathlon::DrawText(CFont* pFont, const char* pszText, int nLeft, int nTop, int nRight,
                          int nBottom, unsigned int nFlags)
{
    DrawTextInBox(pFont, pszText, RECT{nLeft, nTop, nRight, nBottom}, nFlags);
}

// Null text or font draws nothing, so callers can hand over the result of a text lookup untested.
// The box is taken by value because DrawTextBox gets a pointer to it, and the caller's rectangle
// must stay as it was.
void CHogathlon::DrawTextInBox(CFont* pFont, const char* pszText, RECT rc, unsigned int nFlags)
{
    if (pszText == nullptr || pFont == nullptr)
        return;
    DrawTextBox(m_pRenderDevice, pszText, static_cast<unsigned int>(strlen(pszText)), pFont, &rc,
                nFlags, nullptr);
}

// The triple holds the normal, hovered and pressed sprites in that order. The normal one sets the
// number of buttons, and the same frame index is then asked of whichever sprite fits the button's
// state, so all three need their frames in the same order.
void CHogathlon::DrawButtons(CSprite* const apTriple[3], int nPressed, int nHovered,
                             unsigned int nFlags)
{
    if (apTriple[0] == nullptr)
        return;
    for (unsigned int j = 0; j < apTriple[0]->GetFrameCount(); ++j)
    {
        int k = static_cast<int>(j);
        // Pressed is tested before hovered, since a button held down usually has the mouse over it
        // too.
        CSprite* pSprite = k == nPressed ? apTriple[2] : k == nHovered ? apTriple[1] : apTriple[0];
        CSprite::Frame* pFrame = pSprite ? pSprite->GetFrame(j) : nullptr;
        CSurface* pSurface = pFrame ? pSprite->GetSurface(pFrame->nSurface) : nullptr;
        if (pSurface)
            m_pRenderDevice->DrawSurface(pFrame->x, pFrame->y, pSurface, nFlags, &pFrame->rcSource);
        // The label style is chosen by the array's address, not its contents: pass the member
        // array itself, because a copy would be drawn without labels. The frame index doubles as
        // the sport or mode number.
        if (pFrame && apTriple == m_pSportButton)
            DrawTextInBox(m_pFontNorm, SportName(k), LabelRect(pFrame, kSportLabel, k == nPressed),
                          TEXT_CENTRED);
        else if (pFrame && apTriple == m_pModeButton)
        {
            char szKey[32];
            snprintf(szKey, sizeof(szKey), "menu_mode_button_%d", k);
            DrawTextInBox(m_pFontCard, m_pLanguage->FindTextA(szKey),
                          LabelRect(pFrame, kModeLabel, k == nPressed), TEXT_CENTRED);
        }
    }
}

// A null menu, no current submenu or a submenu without a name gives SCREEN_NONE, for which
// StaticScreen returns its plain fallback entry.
int CHogathlon::StaticScreenId(const CMenu* pMenu)
{
    const CMenu::Item* pSubMenu = pMenu ? pMenu->GetCurrentSubMenu() : nullptr;
    return pSubMenu && pSubMenu->m_pszName ? atoi(pSubMenu->m_pszName) : SCREEN_NONE;
}

void CHogathlon::ShowMainSubMenu(int nScreen)
{
    char szName[16];
    snprintf(szName, sizeof(szName), "%d", nScreen);
    m_pMainMenu->SetCurrentSubMenu(szName);
}

void CHogathlon::ShowResultsScreen(int nScreen)
{
    // The results screen is the script's root, which SetCurrentSubMenu never
    // finds: go back up to it, then down to the standings or the award.
    while (m_pResultsMenu->GetCurrentSubMenu() &&
           m_pResultsMenu->GetCurrentSubMenu() != m_pResultsMenu->GetRoot())
        m_pResultsMenu->Back();
    if (nScreen != SCREEN_RESULTS)
    {
        char szName[16];
        snprintf(szName, sizeof(szName), "%d", nScreen);
        m_pResultsMenu->SetCurrentSubMenu(szName);
    }
    // The selection is stored in the submenu and outlives a visit, so it is cleared here lest an
    // old highlight show again.
    if (m_pResultsMenu->GetCurrentSubMenu())
        m_pResultsMenu->GetCurrentSubMenu()->m_nSelected = -1;
}

// The order of calls is the order of layers: background, the screen's own texts, extra buttons,
// caption, ticker, and the item buttons on top.
void CHogathlon::DrawMenuScreen(const Frame& frame, CMenu* pMenu)
{
    CMenu::Item* pSubMenu = pMenu->GetCurrentSubMenu();
    const MenuScreen& screen = StaticScreen(StaticScreenId(pMenu));
    m_pRenderDevice->Clear(0, m_pRenderDevice->ColorToBBColor(COLOR_SCREEN), 0.0f, 0);
    if (screen.bHelpBand)
        m_pRenderDevice->DrawRect(0, 389, 800, 149, m_pRenderDevice->ColorToBBColor(COLOR_BAND));
    // The background number is an index into m_apBackground, so BACKGROUND_NONE must be kept out
    // of it.
    if (screen.nBackground != BACKGROUND_NONE)
        DrawSpriteFrames(m_apBackground[screen.nBackground], 1);
    if (screen.pfnDraw)
        (this->*screen.pfnDraw)();
    // Keys choose a mode or a sport without the mouse: while the mouse
    // points at no button, the choice shows on its own.
    int nHovered = m_nHoveredButton;
    if (nHovered < 0)
        nHovered = screen.nId == SCREEN_MODE     ? m_nMode
                   : screen.nId == SCREEN_SPORTS ? m_nSport
                                                 : -1;
    if (screen.pButtons)
        DrawButtons(this->*screen.pButtons, m_nPressedButton, nHovered, 1);
    DrawText(m_pFontMsg, MenuTextOf(screen.caption), 0, 15, 800, 600, TEXT_CENTRED);
    DrawTicker(frame, MenuTextOf(screen.ticker));
    DrawItemButtons(pSubMenu);
}

// A function takes precedence over a key. With neither, the result is null, which the caption and
// the ticker both take as nothing to draw.
const char* CHogathlon::MenuTextOf(const MenuText& text)
{
    if (text.pfnText)
        return (this->*text.pfnText)();
    return text.pszKey ? m_pLanguage->FindTextA(text.pszKey) : nullptr;
}

// The position advances as part of drawing, so the ticker stands still on screens that have no
// ticker text.
void CHogathlon::DrawTicker(const Frame& frame, const char* pszText)
{
    if (pszText == nullptr)
        return;
    // Right to left at 100 pixels a second, back in from the right.
    m_fTickerX -= frame.fElapsed * 100.0f;
    // m_fTickerX is the middle of a box 800 wide. At -400 the box spans -800 to 0 and has just
    // left the screen; at 1200 it spans 800 to 1600, just beyond the right edge. A full pass is
    // 1600 pixels, or 16 seconds; a reset to 400 starts it centred.
    if (m_fTickerX < -400.0f)
        m_fTickerX = 1200.0f;
    int x = static_cast<int>(m_fTickerX);
    DrawText(m_pFontMsg, pszText, x - 400, 430, x + 400, 600, TEXT_CENTRED);
}

void CHogathlon::DrawItemButtons(const CMenu::Item* pSubMenu)
{
    for (int j = 0; pSubMenu && j < pSubMenu->GetItemCount(); ++j)
    {
        // The pressed look wins over the selected one, as it does for the extra buttons.
        CSprite* pSprite = j == m_nPressedItem          ? m_pItemButton[2]
                           : j == pSubMenu->m_nSelected ? m_pItemButton[1]
                                                        : m_pItemButton[0];
        CSprite::Frame* pFrame = pSprite ? pSprite->GetFrame(ItemFrame(pSubMenu, j)) : nullptr;
        CSurface* pSurface = pFrame ? pSprite->GetSurface(pFrame->nSurface) : nullptr;
        if (pSurface)
            m_pRenderDevice->DrawSurface(pFrame->x, pFrame->y, pSurface, 0, &pFrame->rcSource);
        if (pFrame == nullptr)
            continue;
        // The label of frame n is the text "menu_button_n"; spares have none.
        char szKey[32];
        snprintf(szKey, sizeof(szKey), "menu_button_%u", ItemFrame(pSubMenu, j));
        DrawTextInBox(m_pFontButton, m_pLanguage->FindTextA(szKey),
                      LabelRect(pFrame, kItemLabel, j == m_nPressedItem), TEXT_CENTRED);
    }
}

// A value that isn't in the action table does nothing. The action may change the screen or the
// state, so nothing is done after it but return.
void CHogathlon::ActOnItem(int nValue)
{
    int nCount = 0;
    const MenuItemAction* pActions = StaticItemActions(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        if (pActions[i].nValue == nValue)
        {
            (this->*pActions[i].pfnAction)();
            return;
        }
    }
}

// The range test must come first: m_nSelected is -1 when nothing is selected, and ItemFrame would
// fetch an item that doesn't exist.
int CHogathlon::HitItem(const CMenu::Item* pSubMenu, int nItem, POINT pt) const
{
    // Hit tests always ask the normal picture of the item buttons.
    return nItem >= 0 && nItem < pSubMenu->GetItemCount() &&
           StaticHitFrame(m_pItemButton[0], ItemFrame(pSubMenu, nItem), pt.x, pt.y);
}

// Works out afresh, before the tick's events are handled, what the mouse points at. OnMenuClick
// and OnMenuPress then rely on the m_nSelected left here.
void CHogathlon::HoverMenu(CMenu::Item* pSubMenu, const MenuScreen& screen, POINT pt)
{
    // The last item under the mouse wins; the first extra button does. An
    // item chosen by a key stays until the mouse moves.
    pSubMenu->m_nSelected = -1;
    // A key's choice holds only for the submenu it was made in and only at the same mouse
    // position. Once either differs it is forgotten, and the loop below, which a standing choice
    // switches off, goes by the mouse again.
    if (m_pKeyItemMenu == pSubMenu && pt.x == m_ptKeyItemMouse.x && pt.y == m_ptKeyItemMouse.y)
        pSubMenu->m_nSelected = m_nKeyItem;
    else
        m_pKeyItemMenu = nullptr;
    for (int j = 0; m_pKeyItemMenu == nullptr && j < pSubMenu->GetItemCount(); ++j)
    {
        if (HitItem(pSubMenu, j, pt))
            pSubMenu->m_nSelected = j;
    }
    CSprite* pExtra = screen.pButtons ? (this->*screen.pButtons)[0] : nullptr;
    // With -1 here DrawMenuScreen highlights the current mode or sport instead. Clicks are
    // unaffected, as OnMenuClick does its own hit test.
    m_nHoveredButton =
        pExtra ? StaticFirstHit(pExtra, static_cast<int>(pExtra->GetFrameCount()), pt.x, pt.y) : -1;
    // A mode or sport chosen by a key shows until the mouse moves.
    if (m_pKeyButtonMenu == pSubMenu && pt.x == m_ptKeyButtonMouse.x &&
        pt.y == m_ptKeyButtonMouse.y)
        m_nHoveredButton = -1;
    else
        m_pKeyButtonMenu = nullptr;
}

// Runs the screen's own tick, then the hover, then the events. The mouse position, submenu and
// screen entry are read once at the start and serve the whole tick, even if an event moves the
// menu to another screen.
void CHogathlon::HandleMenuInput(CMenu* pMenu)
{
    POINT pt = m_pInputDevice->GetMousePosition();
    CMenu::Item* pSubMenu = pMenu->GetCurrentSubMenu();
    if (pSubMenu == nullptr)
        return;
    const MenuScreen& screen = StaticScreen(StaticScreenId(pMenu));
    // The tick goes through the same event list as the loop below, as TickHighscores and TickNames
    // do, so one event can reach both.
    if (screen.pfnTick)
        (this->*screen.pfnTick)();
    HoverMenu(pSubMenu, screen, pt);

    // Taken after the screen's tick, so the loop notices only state changes made by the events it
    // handles itself.
    int nState = m_nState;
    for (CTList<CInputDevice::Event>::Iterator it = m_pInputDevice->BeginEvents(); !it.IsEnd();
         ++it)
    {
        const CInputDevice::Event& event = *it;
        // Once an action has left this state (a contest has begun, the end
        // screen is up), the rest of the tick's events belong to no menu.
        if (m_nState != nState)
            return;
        if (event.nType == CInputDevice::EVENT_MOUSEUP && event.nCode == 0)
        {
            // A nonzero result means the click has used up the tick; ChooseSport returns 1 once it
            // has called StartRun.
            if (OnMenuClick(pMenu, pSubMenu, screen, pt))
                return;
        }
        else if (event.nType == CInputDevice::EVENT_MOUSEUP)
        {
            m_nPressedItem = -1;
            m_nPressedButton = -1;
        }
        else if (event.nType == CInputDevice::EVENT_MOUSEDOWN && event.nCode == 0)
        {
            OnMenuPress(pSubMenu, screen, pt);
        }
        else if (event.nType == CInputDevice::EVENT_KEYUP)
        {
            m_nPressedItem = -1;
            // A gamepad works the menus as the keys it stands for.
            OnMenuKey(pMenu, screen,
                      CInputDevice::StaticGetMenuKey(static_cast<unsigned int>(event.nCode)));
        }
    }
}

// Extra buttons are tried before items. Only a nonzero result from the button's handler ends the
// tick's events; ChooseMode returns 0 although it has already moved on to the names screen, hence
// the submenu comparison further down.
int CHogathlon::OnMenuClick(CMenu* pMenu, CMenu::Item* pSubMenu, const MenuScreen& screen, POINT pt)
{
    if (screen.pButtons && screen.pfnButton)
    {
        CSprite* pExtra = (this->*screen.pButtons)[0];
        int i = StaticFirstHit(pExtra, pExtra ? static_cast<int>(pExtra->GetFrameCount()) : 0, pt.x,
                               pt.y);
        if (i >= 0 && (this->*screen.pfnButton)(i))
            return 1;
    }
    m_nPressedItem = -1;
    m_nPressedButton = -1;
    // This selection may come from the arrow keys, with the mouse somewhere else, so HitItem has
    // to confirm it before the click counts.
    int nSelected = pSubMenu->m_nSelected;
    // A button that changed the screen leaves the old screen's items alone.
    if (pMenu->GetCurrentSubMenu() != pSubMenu || !HitItem(pSubMenu, nSelected, pt))
        return 0;
    EnterMenuItem(pMenu, screen, nSelected);
    return 0;
}

// Shared by mouse and Return. EnterSelectedItem goes by the submenu's m_nSelected, so that must
// already be set; nSelected is only passed on to the screen's handler.
void CHogathlon::EnterMenuItem(CMenu* pMenu, const MenuScreen& screen, int nSelected)
{
    m_pKeyItemMenu = nullptr;
    // A returned item carries a value to act on. Null is treated as a move within the menu, and
    // the rest of the method sets up the screen arrived at.
    const CMenu::Item* pItem = pMenu->EnterSelectedItem();
    if (pItem)
    {
        ActOnItem(pItem->m_nValue);
        return;
    }
    // The current submenu is now the new one; its selection from an earlier visit is dropped.
    if (pMenu->GetCurrentSubMenu())
        pMenu->GetCurrentSubMenu()->m_nSelected = -1;
    m_fTickerX = 400.0f;
    // The handler belongs to the screen just left, not the new one, and may redirect: leaving the
    // names by item 0 outside practice, EnteredFromNames starts a run at once and returns to the
    // names if that fails.
    if (screen.pfnEntered)
        (this->*screen.pfnEntered)(nSelected);
}

// A screen with a pfnStep, such as the modes or the high scores, uses the arrows for its own
// choice, so they can't also walk through its items.
int CHogathlon::StaticKeysChooseItems(const MenuScreen& screen)
{
    // The names screen's arrow keys move within the typed names.
    return screen.pfnStep == nullptr && screen.nId != SCREEN_NAMES;
}

void CHogathlon::ChooseItemByKey(CMenu::Item* pSubMenu, int nDelta)
{
    int nCount = pSubMenu->GetItemCount();
    if (nCount <= 0)
        return;
    // Stepping goes on from the last key choice, or else from the item under the mouse.
    int nItem = m_pKeyItemMenu == pSubMenu ? m_nKeyItem : pSubMenu->m_nSelected;
    // Adding nCount keeps the sum from going negative, so the choice wraps both ways. With three
    // items, down from 2 gives (2 + 1 + 3) % 3 = 0 and up from 0 gives 2. With nothing selected,
    // down starts at 0 and up at 2.
    nItem = nItem < 0 ? (nDelta > 0 ? 0 : nCount - 1) : (nItem + nDelta + nCount) % nCount;
    m_pKeyItemMenu = pSubMenu;
    m_nKeyItem = nItem;
    // HoverMenu compares the mouse with this spot; without it the next tick would put the
    // selection back under the mouse.
    m_ptKeyItemMouse = m_pInputDevice->GetMousePosition();
    pSubMenu->m_nSelected = nItem;
}

void CHogathlon::OnMenuPress(CMenu::Item* pSubMenu, const MenuScreen& screen, POINT pt)
{
    int nSelected = pSubMenu->m_nSelected;
    if (nSelected < 0)
        return;
    // Only the look changes on a press; entering waits for OnMenuClick. An item selected by key
    // with the mouse elsewhere isn't shown pressed.
    if (HitItem(pSubMenu, nSelected, pt))
        m_nPressedItem = nSelected;
    CSprite* pExtra = screen.pButtons ? (this->*screen.pButtons)[0] : nullptr;
    int i =
        pExtra ? StaticFirstHit(pExtra, static_cast<int>(pExtra->GetFrameCount()), pt.x, pt.y) : -1;
    if (i >= 0)
        m_nPressedButton = i;
}

// The order of the tests matters. Escape runs the screen's own handler in place of Back. Return
// enters an item chosen by the arrows before it falls back to the screen's default: on the main
// screen it goes to the modes, unless an arrow key has picked an item first.
void CHogathlon::OnMenuKey(CMenu* pMenu, const MenuScreen& screen, unsigned int nKey)
{
    if (nKey == kKeyEscape)
    {
        if (screen.pfnEscape)
            (this->*screen.pfnEscape)();
        else
            pMenu->Back();
    }
    else if (nKey == kKeyReturn && m_pKeyItemMenu && m_pKeyItemMenu == pMenu->GetCurrentSubMenu())
        EnterMenuItem(pMenu, screen, m_nKeyItem);
    else if (nKey == kKeyReturn && screen.pfnReturn)
        (this->*screen.pfnReturn)();
    else if (nKey == kKeyUp || nKey == kKeyDown || nKey == kKeyLeft || nKey == kKeyRight)
    {
        // Up and left step back, down and right step forward. The step handler also learns whether
        // the key was sideways, so StepMode can ignore up and down, and StepSport left and right.
        int nDelta = nKey == kKeyUp || nKey == kKeyLeft ? -1 : 1;
        if (screen.pfnStep)
        {
            (this->*screen.pfnStep)(nDelta, nKey == kKeyLeft || nKey == kKeyRight);
            // Remembered so that HoverMenu lets the stepped choice show, rather than the button
            // under a mouse that hasn't moved.
            m_pKeyButtonMenu = pMenu->GetCurrentSubMenu();
            m_ptKeyButtonMouse = m_pInputDevice->GetMousePosition();
        }
        else if (StaticKeysChooseItems(screen) && pMenu->GetCurrentSubMenu())
            ChooseItemByKey(pMenu->GetCurrentSubMenu(), nDelta);
    }
}
