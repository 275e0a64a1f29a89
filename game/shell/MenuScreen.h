#pragma once

// The look and the meaning of the menu screens, as data. Every submenu of the
// two menu scripts is a screen whose name is its id; the script gives the
// structure and the items, and one row of the game's screen table gives the
// rest: the background, the caption, the ticker, the extra buttons, the
// screen's own texts, and what its keys do. A field left null does the
// common thing: no text, no extra buttons, Escape goes one screen back,
// Return and the arrows do nothing.

#include "engine/graphics/TextBox.h"

class CHogathlon;
class CSprite;

// The screen ids: the submenu names of "main.mnu" and "results.mnu".
enum MENU_SCREEN
{
    SCREEN_NONE = -1,
    SCREEN_MODE = 0,
    SCREEN_HIGHSCORES = 1,
    SCREEN_HELP_1 = 2,
    SCREEN_NAMES = 4,
    SCREEN_SPORTS = 6,
    SCREEN_HELP_2 = 13,
    SCREEN_HELP_3 = 15,
    SCREEN_OPTIONS = 16,
    SCREEN_MAIN = 21,
    SCREEN_EXIT = 100,
    SCREEN_RESULTS = 200,
    SCREEN_STANDINGS = 300,
    SCREEN_AWARD = 400,
};

// The menu backgrounds, in the order the game loads them.
enum MENU_BACKGROUND
{
    BACKGROUND_NONE = -1,
    BACKGROUND_MAIN,
    BACKGROUND_HIGHSCORE,
    BACKGROUND_HELP_1,
    BACKGROUND_HELP_2,
    BACKGROUND_HELP_3,
    BACKGROUND_SPORTS,
    BACKGROUND_EXIT,
    BACKGROUND_COUNT,
};

// The colours of the shell, ARGB before the render device converts them.
enum SHELL_COLOR : unsigned long
{
    COLOR_SCREEN = 0xFFC40109,     // behind every menu, pre-loading and end screen
    COLOR_BAND = 0xFFE74605,       // the help pages' text band, the end screen's bars
    COLOR_NAME_FIELD = 0xFF800105, // behind a typed name
    COLOR_LOADING = 0xFF000000,    // around a contest's loading picture
    COLOR_LOADING_PANEL = 0xFFE2E2E2,
    COLOR_CONTEST = 0xFF808080, // behind a contest; passed to Clear unconverted
    COLOR_KEY = 0x0000FF00,     // the colour key of every sprite and font
};

// The text layouts the shell draws with.
enum SHELL_TEXT : unsigned int
{
    TEXT_CENTRED = TEXTBOX_ONELINE | TEXTBOX_HCENTER,
    TEXT_LEFT = TEXTBOX_ONELINE | TEXTBOX_TOP | TEXTBOX_LEFT,
    TEXT_RIGHT = TEXTBOX_ONELINE | TEXTBOX_RIGHT,
    TEXT_MIDDLE = TEXTBOX_ONELINE | TEXTBOX_VCENTER | TEXTBOX_HCENTER,
    TEXT_PARAGRAPHS = TEXTBOX_TOP | TEXTBOX_LEFT,
};

// A caption or ticker: a language text, or a text the game makes.
struct MenuText
{
    const char* pszKey;
    const char* (CHogathlon::*pfnText)();
};

struct MenuScreen
{
    int nId;
    int nBackground;
    int bHelpBand; // the band under a help page's background
    MenuText caption;
    MenuText ticker;
    // The extra button triple (a member of CHogathlon) and what a click on
    // button i does; 1 when the click leaves the screen and ends the tick.
    CSprite* (CHogathlon::*pButtons)[3];
    int (CHogathlon::*pfnButton)(int i);
    void (CHogathlon::*pfnDraw)(); // the screen's own texts, over the background
    void (CHogathlon::*pfnTick)(); // before the tick's events
    void (CHogathlon::*pfnEscape)();
    void (CHogathlon::*pfnReturn)();
    // An arrow key: up and left -1, down and right +1; bSideways for left
    // and right.
    void (CHogathlon::*pfnStep)(int nDelta, int bSideways);
    // A click on item nItem of this screen entered a submenu or went back.
    void (CHogathlon::*pfnEntered)(int nItem);
};

// What the value of a leaf item does.
struct MenuItemAction
{
    int nValue;
    void (CHogathlon::*pfnAction)();
};
