/*
 * Pushes raw platform events, lets CInputDeviceDX6::Update turn them into the events of one tick,
 * and hands the device to a CEdit or a CConsole. Each step needs that order: push, Tick, then
 * OnTick or Update. The event queue, the device override and the focus outlive a single test, so
 * the fixture resets them around each one.
 */
#include "engine/ui/Console.h"
#include "engine/ui/Edit.h"

#include "engine/command/CommandExec.h"
#include "engine/input/InputDeviceDX6.h"
#include "engine/platform/InputDevices.h"
#include "engine/platform/InputEvents.h"

#include <gtest/gtest.h>

#include <string>

// The widgets and the console behind the real input device, fed with raw
// events the way the message pump feeds it: a click, key presses with the
// characters they typed, Enter and Tab as the characters the keys give.
namespace
{
// Scale of the times given to Update: a tick adds 20 * 1000 = 20000.
const int64_t MS = 1000;

class CEcho : public CCommandExec
{
public:
    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override
    {
        static const COMMAND s_aCommands[] = {{"echo", 1, ""}};
        Tokenizer tok(pszLine);
        // The match result is the index in the table, so anything but 0 means the line is not
        // echo. The completion list is passed on because Tab in the console depends on it.
        if (MatchCommand(s_aCommands, 1, tok, plCompletion) != 0)
            return 0;
        for (int i = 1; i < tok.GetArgumentCount(); ++i)
            pOut->Logf("%s\n", tok.GetArgument(i));
        return 1;
    }
};

class PumpedInput : public testing::Test
{
protected:
    void SetUp() override
    {
        // The override must be in place before the device's Init, and events left in the queue are
        // cleared before the first Update could read them.
        PLAT_INPUTDEVICES devices = {1, 105, 1, 5, 3, 1};
        Plat_OverrideInputDevices(&devices);
        Plat_ClearInputEvents();
        m_pDevice = new CInputDeviceDX6;
        ASSERT_EQ(m_pDevice->Init(nullptr), 1);
        CWnd::SetFocus(nullptr);
    }
    void TearDown() override
    {
        CWnd::SetFocus(nullptr);
        m_pDevice->Exit();
        delete m_pDevice;
        Plat_OverrideInputDevices(nullptr);
    }

    static void Push(PLAT_INPUTEVENT::TYPE eType, int nCode, int nX = 0, int nY = 0)
    {
        PLAT_INPUTEVENT event = {eType, nCode, nX, nY, 0, 0, 0};
        Plat_PushInputEvent(event);
    }
    // One key press and release with the character it typed.
    static void Key(int nKey, int nChar)
    {
        Push(PLAT_INPUTEVENT::KEY_DOWN, nKey);
        Push(PLAT_INPUTEVENT::CHARACTER, nChar);
        Push(PLAT_INPUTEVENT::KEY_UP, nKey);
    }
    void Tick()
    {
        m_nTime += 20 * MS;
        m_pDevice->Update(m_nTime);
    }

    CInputDeviceDX6* m_pDevice = nullptr;
    int64_t m_nTime = 1000 * MS;
};
} // namespace

TEST_F(PumpedInput, NameFieldTakesAClickAndTypedKeys)
{
    CEdit* pEdit = new CEdit;
    RECT r = {100, 100, 300, 130};
    pEdit->CreateWnd(nullptr, nullptr, r, CEdit::STYLE_UPPERCASE);
    pEdit->SetMaxLength(3);

    // Press and release arrive in the same tick, at a point inside the field's rectangle. The
    // field has to take the focus from the press alone.
    Push(PLAT_INPUTEVENT::MOUSE_DOWN, 0, 120, 110);
    Push(PLAT_INPUTEVENT::MOUSE_UP, 0, 120, 110);
    Tick();
    pEdit->OnTick(m_pDevice);
    ASSERT_EQ(CWnd::GetFocus(), pEdit) << "the click gave the field the focus";

    const struct
    {
        int nKey;
        int nChar;
    } aKeys[] = {{25, 'p'}, {23, 'i'}, {34, 'g'}, {31, 's'}, {14, 8}, {28, 13}};
    // The text grows to P, PI and PIG, the s meets the limit of 3, code 8 takes the G away, and
    // code 13 adds nothing.
    for (const auto& key : aKeys)
    {
        Key(key.nKey, key.nChar);
        Tick();
        pEdit->OnTick(m_pDevice);
    }
    char sz[16];
    pEdit->GetWindowTextA(sz, sizeof(sz));
    EXPECT_STREQ(sz, "PI") << "three letters in capitals, the fourth refused, one removed, "
                              "Enter not typed";
    delete pEdit;
}

TEST_F(PumpedInput, ConsoleRunsACompletedCommand)
{
    CEcho echo;
    CConsole console(&echo);
    const struct
    {
        int nKey;
        int nChar;
    } aKeys[] = {{18, 'e'}, {46, 'c'}, {15, 9}, {25, 'p'}, {23, 'i'}, {34, 'g'}, {28, 13}};
    // Code 9 arrives when the line holds "ec". It becomes "echo " with the blank included, which
    // is why the next letters form an argument. Code 13 then runs the line, and Execute logs "pig"
    // on a line of its own.
    for (const auto& key : aKeys)
    {
        Key(key.nKey, key.nChar);
        Tick();
        console.Update(m_pDevice);
    }
    EXPECT_STREQ(console.GetText(), ">echo pig\npig\n") << "Tab completed the command";
}
