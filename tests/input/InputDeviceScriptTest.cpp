/*
 * Each test builds a scripted device through MakeDevice, queues events with due times, then calls
 * Tick, which runs one Update and copies out what that tick played. The due times are compared
 * with the device's own clock, so the expected lists depend on how many ticks have gone by. A
 * player or a watched device can be attached as a plain pointer, and the tests detach it again
 * before they end.
 */
#include "engine/input/InputDeviceScript.h"
#include "engine/core/Class.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The scripted device plays its events against its own tick clock: every
// Update is one tick, whatever time the caller passes.
namespace
{
const int64_t TICK = CInputDeviceScript::DEFAULT_TICK;

struct EV
{
    int nType;
    int nCode;
    bool operator==(const EV& o) const { return nType == o.nType && nCode == o.nCode; }
};

std::ostream& operator<<(std::ostream& os, const EV& ev)
{
    return os << "{type " << ev.nType << ", code " << ev.nCode << "}";
}

const int KD = CInputDevice::EVENT_KEYDOWN;
const int KU = CInputDevice::EVENT_KEYUP;
const int CH = CInputDevice::EVENT_CHAR;
const int MD = CInputDevice::EVENT_MOUSEDOWN;
const int MX = CInputDevice::EVENT_MOUSEMOVEX;
const int MY = CInputDevice::EVENT_MOUSEMOVEY;

std::vector<EV> Tick(CInputDevice& device, int64_t nTime = 0)
{
    device.Update(nTime);
    std::vector<EV> a;
    for (CTList<CInputDevice::Event>::Iterator it = device.BeginEvents(); !it.IsEnd(); ++it)
    {
        // Scripted events are fresh presses, so none carries a repeat number.
        EXPECT_EQ(it->nRepeat, 0);
        a.push_back({it->nType, it->nCode});
    }
    return a;
}

struct DeviceDeleter
{
    void operator()(CInputDevice* p) const { delete p; }
};
typedef std::unique_ptr<CInputDeviceScript, DeviceDeleter> DEVICE;

DEVICE MakeDevice()
{
    // Building by name also shows that the class is registered; the kind is checked before the
    // downcast relies on it.
    CObject* p = CObject::StaticConstructObject(CClass::StaticFindClass("CInputDeviceScript"));
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(CInputDevice::StaticGetClass()));
    DEVICE device(static_cast<CInputDeviceScript*>(p));
    EXPECT_EQ(device->Init(nullptr), 1);
    return device;
}
} // namespace

TEST(InputDeviceScriptTest, EventsPlayInTheTickTheyAreDueInTheOrderAdded)
{
    DEVICE device = MakeDevice();
    device->AddKeyPress(3 * TICK, 57, TICK);
    device->AddChar(3 * TICK, ' ');
    // Added after the events for tick three but due earlier, so it plays first. The clock reads
    // TICK after the first Update, short of TICK + 1, so the second tick plays it.
    device->AddKey(TICK + 1, 28, 1);
    device->AddMouseButton(TICK + 1, 0, 1);

    // The caller's time does not move the clock: ticks do.
    EXPECT_EQ(Tick(*device, 999999999), (std::vector<EV>{}));
    EXPECT_EQ(device->GetTime(), TICK);
    EXPECT_EQ(Tick(*device), (std::vector<EV>{{KD, 28}, {MD, 0}}));
    EXPECT_TRUE(device->IsKeyPressed(28));
    EXPECT_TRUE(device->IsMouseButtonPressed(0));
    EXPECT_EQ(Tick(*device), (std::vector<EV>{{KD, 57}, {CH, ' '}}));
    EXPECT_TRUE(device->IsKeyPressed(57));
    EXPECT_EQ(Tick(*device), (std::vector<EV>{{KU, 57}}));
    EXPECT_FALSE(device->IsKeyPressed(57));
    // Held keys stay down until released; an event due in the past plays now.
    device->AddKey(0, 28, 0);
    EXPECT_EQ(Tick(*device), (std::vector<EV>{{KU, 28}}));
    // Both keys are up by now, so button 0 is all that is left to release, and its event comes
    // with the next tick.
    device->ReleaseAll();
    EXPECT_EQ(Tick(*device), (std::vector<EV>{{CInputDevice::EVENT_MOUSEUP, 0}}));
    EXPECT_EQ(Tick(*device), (std::vector<EV>{}));
    EXPECT_EQ(device->GetPendingCount(), 0);
}

TEST(InputDeviceScriptTest, MouseMovesReportTheirSteps)
{
    DEVICE device = MakeDevice();
    // Positions are absolute and the device starts at the origin. The second move keeps x at 100,
    // which gives no x event, and takes y from 40 to 10, a step of -30.
    device->AddMouseMove(TICK, 100, 40);
    device->AddMouseMove(2 * TICK, 100, 10);
    EXPECT_EQ(Tick(*device), (std::vector<EV>{{MX, 100}, {MY, 40}}));
    EXPECT_EQ(device->GetMousePosition().x, 100);
    EXPECT_EQ(Tick(*device), (std::vector<EV>{{MY, -30}}));
    EXPECT_EQ(device->GetMousePosition().y, 10);
}

// A player answers the game tick by tick; what it adds for now plays now.
TEST(InputDeviceScriptTest, PlayerAddsEventsEachTick)
{
    struct Tapper : CInputDeviceScript::Player
    {
        std::vector<int64_t> aSeen;
        void OnTick(CInputDeviceScript& device, int64_t nNow) override
        {
            aSeen.push_back(nNow);
            // The second tick is at 20000. The hold of TICK ends after 30000 but no later than
            // 40000, so the release plays in the fourth tick.
            if (aSeen.size() == 2)
                device.AddKeyPress(nNow, 57, TICK);
        }
    } tapper;
    DEVICE device = MakeDevice();
    device->SetPlayer(&tapper);
    device->SetTickLength(10000);
    EXPECT_EQ(Tick(*device), (std::vector<EV>{}));
    EXPECT_EQ(Tick(*device), (std::vector<EV>{{KD, 57}}));
    EXPECT_EQ(Tick(*device), (std::vector<EV>{}));
    EXPECT_EQ(Tick(*device), (std::vector<EV>{{KU, 57}}));
    EXPECT_EQ(tapper.aSeen, (std::vector<int64_t>{10000, 20000, 30000, 40000}));
    device->SetPlayer(nullptr);
}

// A watched device is read but not passed on: only its presses are noticed.
TEST(InputDeviceScriptTest, WatchedDeviceInputIsNoticedNotPassedOn)
{
    DEVICE watched = MakeDevice();
    watched->AddKeyPress(TICK, 1, TICK);
    DEVICE device = MakeDevice();
    // No smart pointer owns the watched device from here until Unwatch hands it back and back
    // takes it over.
    device->Watch(watched.release());
    EXPECT_EQ(Tick(*device), (std::vector<EV>{}));
    EXPECT_TRUE(device->HasWatchedInput());
    EXPECT_FALSE(device->IsKeyPressed(1));
    // The release is no press.
    Tick(*device);
    EXPECT_FALSE(device->HasWatchedInput());
    DEVICE back(static_cast<CInputDeviceScript*>(device->Unwatch()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(device->Unwatch(), nullptr);
    device->Exit();
}
