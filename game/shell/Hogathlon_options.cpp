// The options screen: music and effects levels, full screen, the rhythm and
// action keys, and kids mode for the next start. Every choice is a
// persistent variable or a binding of the configuration, so the run loop
// writes it to "Trotters.cfg" with the rest; each takes effect at once except
// kids mode, which changes the pictures, texts and tuning the game loads.
//
// The screen's rows are drawn and hit-tested by the game; its one item is the
// usual way back. Up and down choose a row, left and right change it, Return
// (or a click) switches it or waits for a new key. A gamepad works it as the
// keys it stands for, and while a new key is awaited its buttons are keys
// too: each command has a keyboard key and a pad button, and a new one
// replaces only the one of its kind.

#include "engine/command/Config.h"
#include "engine/core/AsciiCase.h"
#include "engine/core/TextOutDevice.h"
#include "engine/files/Resource.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/input/InputDevice.h"
#include "engine/sound/Sound.h"
#include "engine/ui/Language.h"
#include "game/shell/Hogathlon.h"
#include "game/shell/TextFormat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
enum OPTION_ROW
{
    OPTION_MUSIC,
    OPTION_EFFECTS,
    OPTION_FULLSCREEN,
    OPTION_RHYTHM,
    OPTION_ACTION,
    OPTION_DEFAULT_KEYS,
    OPTION_LANGUAGE,
    OPTION_KIDS,
    OPTION_COUNT,
};

const char* const kRowTexts[OPTION_COUNT] = {
    "menu_options_music",    "menu_options_effects", "menu_options_fullscreen",
    "menu_options_rhythm",   "menu_options_action",  "menu_options_default_keys",
    "menu_options_language", "menu_options_kids",
};

// The keys a contest listens to, and the keyboard key and pad button a first
// start binds them to.
struct OptionKey
{
    int nRow;
    const char* pszCommand;
    const char* pszDefault;
    const char* pszPadDefault;
};
const OptionKey kKeys[] = {
    {OPTION_RHYTHM, "+rhythm", "space", "pada"},
    {OPTION_ACTION, "+action", "return", "padx"},
};

// Set once the bindings have had the pad buttons offered: a file that lacks
// it was written before the game knew gamepads, or before this was kept.
const char* const kPadKeysVariable = "g_PadBindings";

// The pad's buttons as the screen names them, by code from "pada" on.
const char* const kPadLabels[] = {
    "A",  "B",  "X",  "Y",    "Back", "Guide", "Start", "L3", "R3",
    "LB", "RB", "Up", "Down", "Left", "Right", "LT",    "RT", "Share",
};

const unsigned int kKeyEscape = 1;

// The rows' place on the screen, and the level bar's within a row.
const int kRowLeft = 80;
const int kRowRight = 720;
const int kRowTop = 88;
const int kRowPitch = 29;
const int kRowHeight = 27;
const int kLabelLeft = 100;
const int kValueLeft = 420;
const int kBarLeft = 444;
const int kBlockPitch = 24;
const int kBlockWidth = 20;
const int kBarRight = kBarLeft + CHogathlon::OPTION_STEPS * kBlockPitch;

// The chosen row has to stand out from across the room: a gold frame like the
// panel's own around a warmer red, which keeps the white words readable.
const unsigned long kColorRowFrame = 0xFFFFD23F;
const unsigned long kColorRow = 0xFFB8202A;
const int kRowFrame = 3;
const unsigned long kColorBlockOn = 0xFFFFD23F;
const unsigned long kColorBlockOff = 0xFF4A0608;

const char* MusicVariable(int nRow)
{
    return nRow == OPTION_MUSIC ? "s_MusicVolume" : "s_EffectsVolume";
}

const OptionKey* KeyOfRow(int nRow)
{
    for (const OptionKey& key : kKeys)
    {
        if (key.nRow == nRow)
            return &key;
    }
    return nullptr;
}

// The first key of the kind asked for (pad or keyboard) that runs the
// command on its press; 0 for none.
int FindKeyOf(const CConfig* pConfig, const char* pszCommand, int bPad)
{
    for (int nKey = 1; nKey < 256; ++nKey)
    {
        unsigned int nCode = static_cast<unsigned int>(nKey);
        const char* pszDown = pConfig->GetBinding(static_cast<unsigned char>(nKey), 0);
        if (pszDown && AsciiEqualNoCase(pszDown, pszCommand) &&
            (CInputDevice::StaticIsPadKey(nCode) ? 1 : 0) == (bPad ? 1 : 0))
            return nKey;
    }
    return 0;
}

const char* PadLabel(unsigned int nKey)
{
    unsigned int nFirst = CInputDevice::StaticGetKeyCode("pada");
    unsigned int nIndex = nKey - nFirst;
    return nKey >= nFirst && nIndex < sizeof(kPadLabels) / sizeof(kPadLabels[0])
               ? kPadLabels[nIndex]
               : CInputDevice::StaticGetKeyName(nKey);
}
} // namespace

int CHogathlon::StaticAddPadKeys(CConfig* pConfig)
{
    if (pConfig == nullptr || pConfig->GetVarFloat(kPadKeysVariable) != 0.0f)
        return 0;
    // Only a command with no pad button gets its default one, and only when
    // that button is free: what the player bound stays as it is.
    int nAdded = 0;
    for (const OptionKey& key : kKeys)
    {
        unsigned char nPad = CInputDevice::StaticGetKeyCode(key.pszPadDefault);
        if (FindKeyOf(pConfig, key.pszCommand, 1) || pConfig->GetBinding(nPad, 0) ||
            pConfig->GetBinding(nPad, 1))
            continue;
        char szLine[128];
        snprintf(szLine, sizeof(szLine), "bind %s %s", key.pszPadDefault, key.pszCommand);
        pConfig->Execute(szLine, nullptr, nullptr);
        ++nAdded;
    }
    pConfig->SetVarString(kPadKeysVariable, "1", CConfig::VAR_PERSISTENT);
    return nAdded;
}

int CHogathlon::StaticVolumeOfStep(int nStep)
{
    // Three decibels a step sound even from one step to the next; the
    // lowest is quiet but there, and 0 is silence.
    if (nStep <= 0)
        return -10000;
    if (nStep >= OPTION_STEPS)
        return 0;
    return -300 * (OPTION_STEPS - nStep);
}

void CHogathlon::LoadOptions()
{
    if (StaticAddPadKeys(m_pConfig) > 0 && GetTextOut())
        GetTextOut()->Logf(CTextOutDevice::FORMAT_INFO,
                           "Gave the rhythm and action keys the gamepad's default buttons, which "
                           "the settings did not have yet.\n");
    m_pOptionSound = static_cast<CSound*>(CResource::StaticConstructResource(
        CSound::StaticGetClass(), m_pFileSys, "Data/Sounds/All/AS_Blink.ogg", nullptr));
}

int CHogathlon::GetOptionStep(const char* pszVariable) const
{
    // A level never set is full, as the game sounded before it had levels.
    const char* pszValue = m_pConfig->GetVarString(pszVariable);
    if (pszValue == nullptr)
        return OPTION_STEPS;
    int nStep = atoi(pszValue);
    return nStep < 0 ? 0 : nStep > OPTION_STEPS ? OPTION_STEPS : nStep;
}

void CHogathlon::SetOptionStep(const char* pszVariable, int nStep)
{
    char szValue[16];
    snprintf(szValue, sizeof(szValue), "%d", nStep);
    m_pConfig->SetVarString(pszVariable, szValue, CConfig::VAR_PERSISTENT);
    ApplyVolumes();
}

void CHogathlon::ApplyVolumes()
{
    if (m_pSoundDevice == nullptr)
        return;
    m_pSoundDevice->SetGroupVolume(CSoundDevice::GROUP_STREAMS,
                                   StaticVolumeOfStep(GetOptionStep("s_MusicVolume")));
    m_pSoundDevice->SetGroupVolume(CSoundDevice::GROUP_SOUNDS,
                                   StaticVolumeOfStep(GetOptionStep("s_EffectsVolume")));
}

int CHogathlon::KeyOfCommand(const char* pszCommand, int bPad) const
{
    return FindKeyOf(m_pConfig, pszCommand, bPad);
}

int CHogathlon::UnbindCommand(const char* pszCommand, int bPad)
{
    char szLine[128];
    for (int nOld = KeyOfCommand(pszCommand, bPad); nOld != 0;
         nOld = KeyOfCommand(pszCommand, bPad))
    {
        snprintf(szLine, sizeof(szLine), "unbind %s",
                 CInputDevice::StaticGetKeyName(static_cast<unsigned int>(nOld)));
        m_pConfig->Execute(szLine, GetTextOut(), nullptr);
        if (KeyOfCommand(pszCommand, bPad) == nOld)
            return 0; // a key whose name the binding table reads as another
    }
    return 1;
}

int CHogathlon::BindCommand(const char* pszCommand, unsigned int nKey)
{
    const char* pszName = CInputDevice::StaticGetKeyName(nKey);
    if (pszName == nullptr || pszName[0] == '\0' || nKey == kKeyEscape || nKey > 255 ||
        CInputDevice::StaticGetKeyCode(pszName) != nKey)
        return 0;
    // Every key of its kind that had the command gives it up, so one key and
    // one pad button play it.
    int bPad = CInputDevice::StaticIsPadKey(nKey);
    if (!UnbindCommand(pszCommand, bPad))
        return 0;
    char szLine[128];
    snprintf(szLine, sizeof(szLine), "bind %s %s", pszName, pszCommand);
    m_pConfig->Execute(szLine, GetTextOut(), nullptr);
    return KeyOfCommand(pszCommand, bPad) == static_cast<int>(nKey);
}

void CHogathlon::DrawOptions()
{
    for (int nRow = 0; nRow < OPTION_COUNT; ++nRow)
    {
        int nTop = kRowTop + kRowPitch * nRow;
        if (nRow == m_nOptionRow)
        {
            m_pRenderDevice->DrawRect(kRowLeft, nTop, kRowRight - kRowLeft, kRowHeight,
                                      m_pRenderDevice->ColorToBBColor(kColorRowFrame));
            m_pRenderDevice->DrawRect(
                kRowLeft + kRowFrame, nTop + kRowFrame, kRowRight - kRowLeft - 2 * kRowFrame,
                kRowHeight - 2 * kRowFrame, m_pRenderDevice->ColorToBBColor(kColorRow));
        }
        DrawText(m_pFontNorm, m_pLanguage->FindTextA(kRowTexts[nRow]), kLabelLeft, nTop, kValueLeft,
                 nTop + kRowHeight, TEXT_LEFT | TEXTBOX_VCENTER);
        DrawOptionValue(nRow, nTop);
    }
    if (m_pszOptionNote)
        DrawText(m_pFontNorm, m_pLanguage->FindTextA(m_pszOptionNote), 0, 336, 800, 372,
                 TEXT_MIDDLE);
}

void CHogathlon::DrawOptionValue(int nRow, int nTop)
{
    int nBottom = nTop + kRowHeight;
    const char* pszValue = nullptr;
    switch (nRow)
    {
    case OPTION_MUSIC:
    case OPTION_EFFECTS:
    {
        int nStep = GetOptionStep(MusicVariable(nRow));
        DrawText(m_pFontNorm, "<", kValueLeft, nTop, kBarLeft, nBottom, TEXT_MIDDLE);
        for (int i = 0; i < OPTION_STEPS; ++i)
            m_pRenderDevice->DrawRect(
                kBarLeft + kBlockPitch * i, nTop + 5, kBlockWidth, kRowHeight - 10,
                m_pRenderDevice->ColorToBBColor(i < nStep ? kColorBlockOn : kColorBlockOff));
        DrawText(m_pFontNorm, ">", kBarRight, nTop, kBarRight + 32, nBottom, TEXT_MIDDLE);
        return;
    }
    case OPTION_FULLSCREEN:
        pszValue = m_pLanguage->FindTextA(IsFullScreen() ? "menu_options_on" : "menu_options_off");
        break;
    case OPTION_LANGUAGE:
        pszValue = m_pLanguage->FindTextA("language_name");
        break;
    case OPTION_KIDS:
        pszValue = m_pLanguage->FindTextA(
            m_pConfig->GetVarFloat("g_KidsMode") != 0.0f ? "menu_options_on" : "menu_options_off");
        break;
    case OPTION_RHYTHM:
    case OPTION_ACTION:
        pszValue = m_nOptionCapture == nRow ? m_pLanguage->FindTextA("menu_options_press_key")
                                            : KeysOfRow(nRow);
        break;
    default:
        break;
    }
    DrawText(m_pFontNorm, pszValue, kValueLeft, nTop, kRowRight - 20, nBottom,
             TEXT_LEFT | TEXTBOX_VCENTER);
}

const char* CHogathlon::KeysOfRow(int nRow)
{
    const char* pszCommand = KeyOfRow(nRow)->pszCommand;
    unsigned int nKey = static_cast<unsigned int>(KeyOfCommand(pszCommand, 0));
    unsigned int nPad = static_cast<unsigned int>(KeyOfCommand(pszCommand, 1));
    const char* pszKey =
        nKey ? CInputDevice::StaticGetKeyName(nKey) : m_pLanguage->FindTextA("menu_options_no_key");
    if (nPad == 0)
        return pszKey;
    char szPad[64];
    FormatText(szPad, sizeof(szPad), m_pLanguage->FindTextA("menu_options_pad_button"),
               {PadLabel(nPad)});
    snprintf(m_szOptionKeys, sizeof(m_szOptionKeys), "%s  /  %s", pszKey ? pszKey : "", szPad);
    return m_szOptionKeys;
}

int CHogathlon::OptionAt(POINT pt) const
{
    if (pt.x < kRowLeft || pt.x >= kRowRight || pt.y < kRowTop)
        return -1;
    int nRow = (pt.y - kRowTop) / kRowPitch;
    int nInRow = (pt.y - kRowTop) % kRowPitch;
    return nRow < OPTION_COUNT && nInRow < kRowHeight ? nRow : -1;
}

void CHogathlon::TickOptions()
{
    // Coming back to the screen starts it afresh.
    if (m_nOptionsTick + 1 != m_nTicks)
    {
        m_nOptionRow = 0;
        m_nOptionCapture = -1;
        m_pszOptionNote = nullptr;
    }
    m_nOptionsTick = m_nTicks;
    m_bOptionKeyTaken = 0;

    POINT pt = m_pInputDevice->GetMousePosition();
    int nHovered = OptionAt(pt);
    for (CTList<CInputDevice::Event>::Iterator it = m_pInputDevice->BeginEvents(); !it.IsEnd();
         ++it)
    {
        const CInputDevice::Event& event = *it;
        if ((event.nType == CInputDevice::EVENT_MOUSEMOVEX ||
             event.nType == CInputDevice::EVENT_MOUSEMOVEY) &&
            nHovered >= 0)
            m_nOptionRow = nHovered;
        else if (event.nType == CInputDevice::EVENT_MOUSEUP && event.nCode == 0)
        {
            m_nOptionCapture = -1;
            if (nHovered >= 0)
                ClickOption(nHovered, pt);
        }
        else if (event.nType == CInputDevice::EVENT_KEYUP && m_nOptionCapture >= 0)
            TakeOptionKey(event.nCode);
    }
}

void CHogathlon::TakeOptionKey(unsigned int nKey)
{
    // The key released this tick is the new key, not a command to the screen.
    // Escape, and the pad's buttons that stand for it, give up instead: they
    // leave a contest, so they could never play one.
    m_bOptionKeyTaken = 1;
    const OptionKey* pKey = KeyOfRow(m_nOptionCapture);
    if (CInputDevice::StaticGetMenuKey(nKey) == kKeyEscape || pKey == nullptr)
    {
        m_nOptionCapture = -1;
        m_pszOptionNote = nullptr;
        return;
    }
    // A key with another binding would do two things at once in a contest.
    const char* pszDown = m_pConfig->GetBinding(static_cast<unsigned char>(nKey), 0);
    const char* pszUp = m_pConfig->GetBinding(static_cast<unsigned char>(nKey), 1);
    if ((pszDown && !AsciiEqualNoCase(pszDown, pKey->pszCommand)) || pszUp)
    {
        m_pszOptionNote = "menu_options_key_taken";
        return;
    }
    m_pszOptionNote = BindCommand(pKey->pszCommand, nKey) ? nullptr : "menu_options_key_unusable";
    if (m_pszOptionNote == nullptr)
        m_nOptionCapture = -1;
}

void CHogathlon::ClickOption(int nRow, POINT pt)
{
    m_nOptionRow = nRow;
    if (nRow != OPTION_MUSIC && nRow != OPTION_EFFECTS)
    {
        ActivateOption(nRow);
        return;
    }
    if (pt.x < kBarLeft)
        ChangeOption(nRow, -1);
    else if (pt.x >= kBarRight)
        ChangeOption(nRow, 1);
    else
        ChangeOption(nRow,
                     (pt.x - kBarLeft) / kBlockPitch + 1 - GetOptionStep(MusicVariable(nRow)));
}

void CHogathlon::ChangeOption(int nRow, int nDelta)
{
    if (nRow != OPTION_MUSIC && nRow != OPTION_EFFECTS)
    {
        // Left and right switch a switch; keys wait for Return or a click.
        if (nRow == OPTION_FULLSCREEN || nRow == OPTION_KIDS)
            ActivateOption(nRow);
        else if (nRow == OPTION_LANGUAGE)
            SwitchLanguage(nDelta);
        return;
    }
    int nStep = GetOptionStep(MusicVariable(nRow)) + nDelta;
    nStep = nStep < 0 ? 0 : nStep > OPTION_STEPS ? OPTION_STEPS : nStep;
    SetOptionStep(MusicVariable(nRow), nStep);
    // The music plays on by itself; an effect is heard at its new level.
    if (nRow == OPTION_EFFECTS && m_pOptionSound)
        m_pSoundDevice->PlaySoundA(CSoundDevice::CHANNEL_ANY, m_pOptionSound, 0);
}

void CHogathlon::ActivateOption(int nRow)
{
    m_pszOptionNote = nullptr;
    switch (nRow)
    {
    case OPTION_FULLSCREEN:
        SetFullScreen(!IsFullScreen());
        break;
    case OPTION_KIDS:
        m_pConfig->SetVarString("g_KidsMode",
                                m_pConfig->GetVarFloat("g_KidsMode") != 0.0f ? "0" : "1",
                                CConfig::VAR_PERSISTENT);
        m_pszOptionNote = "menu_options_kids_next";
        break;
    case OPTION_RHYTHM:
    case OPTION_ACTION:
        m_nOptionCapture = nRow;
        break;
    case OPTION_LANGUAGE:
        SwitchLanguage(1);
        break;
    case OPTION_DEFAULT_KEYS:
        // All keys let go first, so no default finds another's key.
        for (const OptionKey& key : kKeys)
        {
            UnbindCommand(key.pszCommand, 0);
            UnbindCommand(key.pszCommand, 1);
        }
        for (const OptionKey& key : kKeys)
        {
            BindCommand(key.pszCommand, CInputDevice::StaticGetKeyCode(key.pszDefault));
            BindCommand(key.pszCommand, CInputDevice::StaticGetKeyCode(key.pszPadDefault));
        }
        break;
    default:
        break;
    }
}

void CHogathlon::OptionsEscape()
{
    if (m_bOptionKeyTaken)
        return;
    m_nOptionCapture = -1;
    m_pMainMenu->Back();
}

void CHogathlon::OptionsReturn()
{
    if (!m_bOptionKeyTaken)
        ActivateOption(m_nOptionRow);
}

void CHogathlon::OptionsStep(int nDelta, int bSideways)
{
    if (m_bOptionKeyTaken || m_nOptionCapture >= 0)
        return;
    if (bSideways)
        ChangeOption(m_nOptionRow, nDelta);
    else
        m_nOptionRow = (m_nOptionRow + nDelta + OPTION_COUNT) % OPTION_COUNT;
}
