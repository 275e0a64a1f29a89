// The pig of the four running events: sprint, hurdles, long jump and javelin.
// One base pose (standing ready, arms at the sides) begins every start, ends
// every stop and lies under every end animation, which the game draws on top
// of the held figure; so the end animations keep the feet, body and head where
// the base pose has them and only move arms and face.
#include "Figures.h"
#include "Generators.h"
#include "Props.h"

#include <cmath>
#include <string>

namespace
{
const int kCycleFrames = 14; // footsteps sound as the cycle passes frames 1 and 8

// Keeps the lower foot on the ground.
SPigPose Grounded(SPigPose p)
{
    p.fBodyY -= PigFootDrop(p);
    return p;
}

// The pose every start begins with, every stop ends in and every end
// animation keeps for its feet, body and head.
SPigPose BasePose()
{
    SPigPose p;
    // The forearms bend forward so that the hands rest on the belly: the end
    // animations drawn over this pose can move the arms anywhere and still
    // hide them.
    p.fArmNear = -0.25;
    p.fElbowNear = 0.9;
    p.fArmFar = -0.05;
    p.fElbowFar = 0.9;
    p.fThighNear = 0.12;
    p.fThighFar = -0.12;
    p.fKneeFar = 0.05;
    p.fSmile = 0.7;
    return Grounded(p);
}

// The running stride at phase fPhase (radians; the near foot lands at pi/2)
// and stride length fStride 0..1.
SPigPose RunPose(double fPhase, double fStride)
{
    SPigPose p = BasePose();
    double s = fStride;
    double fNear = fPhase, fFar = fPhase + M_PI;
    p.fThighNear = 0.85 * s * sin(fNear);
    p.fKneeNear = 0.15 + 1.5 * s * std::max(0.0, cos(fNear));
    p.fThighFar = 0.85 * s * sin(fFar);
    p.fKneeFar = 0.15 + 1.5 * s * std::max(0.0, cos(fFar));
    p.fArmNear = -0.95 * s * sin(fNear);
    p.fElbowNear = 0.4 + 1.1 * s;
    p.fArmFar = 0.95 * s * sin(fNear);
    p.fElbowFar = 0.4 + 1.1 * s;
    p.fLean = 0.3 * s;
    p.fHeadTilt = -0.18 * s;
    p.fMouthOpen = 0.25 * s;
    p.fSmile = 0.4;
    p.fEarFlap = 0.3 * s * sin(2 * fPhase);
    p.fTail = fPhase * 2;
    // Squashed a little as a foot takes the weight, stretched in between.
    p.fSquash =
        1 - 0.05 * s * std::max(0.0, -cos(2 * fPhase)) + 0.04 * s * std::max(0.0, cos(2 * fPhase));
    p = Grounded(p);
    p.fBodyY -= 3.0 * s * std::max(0.0, -cos(2 * fPhase));
    return p;
}

double CyclePhase(double fFrame)
{
    return M_PI / 2 + 2 * M_PI * (fFrame - 1) / kCycleFrames;
}

// What the events hold while running: nothing, or the javelin.
enum class ECarry
{
    None,
    Javelin
};

// The javelin rides on the far hand, above and behind the head, so it goes
// behind the body and never across the face.
const double kCarryX = 13, kCarryY = -31; // the hand from the shoulder
const double kCarryAngle = M_PI + 0.42;   // the tip points forward and up

SFigureFrame Frame(const SPigPose& pose, ECarry eCarry)
{
    SFigureFrame f;
    f.pose = pose;
    if (eCarry == ECarry::Javelin)
    {
        ReachSide(&f.pose, false, kCarryX, kCarryY);
        f.behind = [](cairo_t* cr, const SPigPose& p)
        { DrawJavelin(cr, p.fHandFarX, p.fHandFarY, kCarryAngle, 96); };
    }
    return f;
}

// Start from the standing base: crouch to the set position and push off.
FFigure StartS(ECarry eCarry)
{
    return [eCarry](int i, int n)
    {
        double t = i / (double)(n - 1);
        SPigPose set = Grounded(RunPose(CyclePhase(-1), 0.55));
        set.fLean = 0.55;
        set.fThighNear = 0.9;
        set.fKneeNear = 1.5;
        set.fThighFar = -0.2;
        set.fKneeFar = 0.9;
        set = Grounded(set);
        SPigPose p = t < 0.6 ? LerpPose(BasePose(), set, Ease(t / 0.6))
                             : LerpPose(set, RunPose(CyclePhase(-2), 0.6), Ease((t - 0.6) / 0.4));
        p.bBrows = t > 0.3;
        p.fSmile = 0.2;
        return Frame(Grounded(p), eCarry);
    };
}

// The first strides: the stride lengthens into the full cycle.
FFigure StartM(ECarry eCarry)
{
    return [eCarry](int i, int n)
    {
        double fFrame = i - n; // ends just before cycle frame 0
        double s = 0.6 + 0.4 * (i + 1) / (double)n;
        return Frame(RunPose(CyclePhase(fFrame), s), eCarry);
    };
}

FFigure Cycle(ECarry eCarry)
{
    return [eCarry](int i, int) { return Frame(RunPose(CyclePhase(i), 1.0), eCarry); };
}

// From full stride to the standing base, catching breath.
FFigure Stop(ECarry eCarry)
{
    return [eCarry](int i, int n)
    {
        double t = i / (double)(n - 1);
        SPigPose p = RunPose(CyclePhase(kCycleFrames + i * 0.7), 1.0 - t);
        p = Grounded(LerpPose(p, BasePose(), Ease(t)));
        p.fMouthOpen = 0.35 * (1 - t);
        return Frame(p, eCarry);
    };
}

// Waiting at the start: the pig waves to the crowd.
// Waiting at the start: the pig bounces on its toes and swings its arms to
// keep warm; with the javelin on its shoulder it waves the other arm.
SPigPose IdlePose(ECarry eCarry, double a, double fIn)
{
    SPigPose p = BasePose();
    double fBounce = fIn * std::fabs(sin(a));
    if (eCarry == ECarry::None)
    {
        p.fArmNear = 0.05 + fIn * 0.9 * sin(a);
        p.fElbowNear = 0.25 + fIn * 0.6;
        p.fArmFar = -0.05 - fIn * 0.9 * sin(a);
        p.fElbowFar = 0.25 + fIn * 0.6;
        p.fKneeNear = 0.35 * fIn * (1 - fBounce);
        p.fKneeFar = 0.05 + 0.35 * fIn * (1 - fBounce);
        p.fThighNear = 0.12 + 0.18 * fIn * (1 - fBounce);
        p.fThighFar = -0.12 + 0.18 * fIn * (1 - fBounce);
        p = Grounded(p);
        p.fBodyY -= 4 * fBounce;
    }
    else
    {
        // The free near arm waves, the hoof up in front of the snout.
        p.fArmNear += fIn * (1.45 + 0.1 * sin(a) - p.fArmNear);
        p.fElbowNear += fIn * (1.1 + 0.4 * sin(a) - p.fElbowNear);
    }
    p.fLookX = fIn;
    p.fSmile = 0.8 + 0.1 * fIn;
    p.fMouthOpen = fIn * (0.15 + 0.15 * sin(a));
    p.fTail = a;
    p.fEarFlap = 0.08 * fBounce;
    return p;
}

FFigure IdleStart(ECarry eCarry)
{
    return [eCarry](int i, int n)
    { return Frame(IdlePose(eCarry, 0, Ease(i / (double)(n - 1))), eCarry); };
}

FFigure IdleCycle(ECarry eCarry)
{
    return [eCarry](int i, int n)
    {
        SPigPose p = IdlePose(eCarry, 2 * M_PI * i / n, 1.0);
        p.fEyesOpen = (i == n / 2) ? 0.1 : 1.0;
        return Frame(p, eCarry);
    };
}

FFigure IdleStop(ECarry eCarry)
{
    FFigure start = IdleStart(eCarry);
    return [start](int i, int n) { return start(n - 1 - i, n); };
}

// End animations keep the base pose's feet, body and head in place.
SPigPose EndPose(bool bHappy, double t, int i)
{
    SPigPose p = BasePose();
    if (bHappy)
    {
        // Both arms thrown up, from where the base pose has them.
        double fUp = Ease(t * 3);
        double fWave = sin(i * 1.3) * 0.25 * fUp;
        // The near arm goes up behind the face, so the smile stays in sight.
        p.fArmNear += (-2.2 - p.fArmNear) * fUp + fWave;
        p.fElbowNear += (-0.75 - p.fElbowNear) * fUp;
        p.fArmFar += (2.6 - p.fArmFar) * fUp - fWave;
        p.fElbowFar += (-0.3 - p.fElbowFar) * fUp;
        p.fSmile = 1.0;
        p.fMouthOpen = 0.6 * fUp;
        p.fLookX = -0.3;
        p.fLookY = -0.6 * fUp;
        // Tail and ears stay as the base pose has them: they would leave
        // the figure under the end animation peeking out.
    }
    else
    {
        // The arms hang as they are; only the face falls.
        double fDown = Ease(t * 2);
        p.fSmile = 0.7 - 1.6 * fDown;
        p.bBrows = fDown > 0.4;
        p.fLookY = 0.8 * fDown;
        p.fLookX = -0.2;
        p.fEyesOpen = 1.0 - 0.35 * fDown;
        p.bSweat = fDown > 0.6;
    }
    return p;
}

FFigure End(bool bHappy, ECarry eCarry)
{
    return [bHappy, eCarry](int i, int n)
    {
        SFigureFrame f = Frame(EndPose(bHappy, i / (double)(n - 1), i), eCarry);
        if (bHappy && i > 2)
        {
            auto drawCarry = f.front;
            f.front = [i, drawCarry](cairo_t* cr, const SPigPose& pose)
            {
                if (drawCarry)
                    drawCarry(cr, pose);
                for (int k = 0; k < 3; ++k)
                {
                    double a = i * 0.7 + k * 2.1;
                    PathStar(cr, -44 + 88 * (k / 2.0), -112 + 8 * sin(a), 4.5 + 1.5 * sin(a), a);
                    FillStroke(cr, Pal::Gold, Pal::Outline, 1.2);
                }
            };
        }
        if (!bHappy && i > 3)
        {
            // A little rain cloud over a disappointed pig.
            auto drawCarry = f.front;
            double fIn = std::min(1.0, (i - 3) / 4.0);
            f.front = [i, fIn, drawCarry](cairo_t* cr, const SPigPose& pose)
            {
                if (drawCarry)
                    drawCarry(cr, pose);
                double cx = -8, cy = -134 + 6 * (1 - fIn);
                for (int k = 0; k < 3; ++k)
                    PathEllipse(cr, cx - 11 + k * 11, cy + (k == 1 ? -4 : 0), 9, 7);
                FillStroke(cr, Rgb(0xB0BEC5), Rgb(0x455A64), 1.5);
                for (int k = 0; k < 3; ++k)
                {
                    double y = cy + 10 + fmod(i * 4.0 + k * 5, 14);
                    Limb(cr, cx - 10 + k * 10, y, cx - 11 + k * 10, y + 3, 1.4, Rgb(0x64B5F6),
                         Rgb(0x1E5A99), 0.6);
                }
            };
        }
        return f;
    };
}

// The end pose held still while the eyes close and open again; frame 0 is the
// open-eyed pose the figure rests in.
FFigure EndBlink(bool bHappy, ECarry eCarry)
{
    FFigure end = End(bHappy, eCarry);
    return [end](int i, int n)
    {
        SFigureFrame f = end(15, 16);
        static const double kLids[] = {1.0, 0.6, 0.15, 0.0, 0.4, 0.8};
        f.pose.fEyesOpen = i < 6 ? kLids[i] * f.pose.fEyesOpen : f.pose.fEyesOpen;
        (void)n;
        return f;
    };
}

// Hurdles: lead leg straight forward, trail leg folded sideways.
FFigure HurdleJump()
{
    return [](int i, int n)
    {
        double t = i / (double)(n - 1);
        double fArc = sin(M_PI * t);
        SPigPose run = RunPose(CyclePhase(0), 1.0);
        SPigPose air = BasePose();
        air.fLean = 0.55;
        air.fThighNear = 1.55;
        air.fKneeNear = 0.05;
        air.fThighFar = -0.9;
        air.fKneeFar = 1.9;
        air.fArmNear = 1.2;
        air.fElbowNear = 0.2;
        air.fArmFar = -1.0;
        air.fElbowFar = 0.9;
        air.fMouthOpen = 0.5;
        air.fSmile = 0.6;
        SPigPose p = LerpPose(run, air, Ease(fArc * 1.4));
        p.fBodyY = 0;
        // Squashed a little as it pushes off and lands, stretched over the
        // hurdle; the landing bends the front knee.
        double fLand = std::max(0.0, (t - 0.8) / 0.2);
        p.fSquash = 1 + 0.07 * fArc - 0.04 * (1 - Ease(t * 6)) - 0.1 * sin(M_PI * 0.5 * fLand);
        p.fKneeNear += 0.5 * fLand;
        p.fThighNear += 0.2 * fLand;
        SFigureFrame f = Frame(Grounded(p), ECarry::None);
        f.fLift = 34 * fArc;
        f.pose.fTail = i;
        return f;
    };
}

// Long jump: take-off, flight with the hitch kick, landing sitting in the sand.
FFigure LongJump()
{
    return [](int i, int n)
    {
        double t = i / (double)(n - 1);
        SPigPose p = BasePose();
        double fLift = 0;
        if (t < 0.15)
        {
            p = LerpPose(RunPose(CyclePhase(0), 1.0), RunPose(CyclePhase(3), 1.0), t / 0.15);
            // Down onto the board...
            p.fSquash *= 1 - 0.07 * t / 0.15;
        }
        else if (t < 0.75)
        {
            double u = (t - 0.15) / 0.6;
            fLift = 60 * sin(M_PI * u);
            p.fLean = 0.2 - 0.35 * u;
            p.fThighNear = 0.6 + 0.9 * u;
            p.fKneeNear = 0.9 - 0.7 * u;
            p.fThighFar = -0.4 + 1.8 * u;
            p.fKneeFar = 1.4 - 1.1 * u;
            p.fArmNear = -2.6 + 3.8 * u;
            p.fElbowNear = 0.3;
            p.fArmFar = -2.4 + 3.8 * u;
            p.fElbowFar = 0.3;
            p.fMouthOpen = 0.6;
            p.fSmile = 0.8;
            p.fLookY = -0.3;
            // ...and stretched as it leaves it.
            p.fSquash = 1 + 0.1 * sin(M_PI * std::min(1.0, u * 2.5));
        }
        else
        {
            double u = Ease((t - 0.75) / 0.25);
            p.fLean = -0.15 - 0.25 * u;
            p.fThighNear = 1.5;
            p.fKneeNear = 0.2 + 0.6 * u;
            p.fThighFar = 1.4;
            p.fKneeFar = 0.3 + 0.6 * u;
            p.fArmNear = 1.2;
            p.fArmFar = 1.3;
            p.fBodyY = 24 * u;
            p.fMouthOpen = 0.4 * (1 - u);
            p.fSmile = 0.9;
            // The landing squashes the body into the sand and it springs back.
            p.fSquash = 1 - 0.2 * sin(M_PI * std::min(1.0, u * 1.6));
        }
        SFigureFrame f = Frame(t < 0.15 ? Grounded(p) : p, ECarry::None);
        if (t >= 0.75)
            f.pose.fBodyY = p.fBodyY - 6;
        f.fLift = fLift;
        if (t > 0.8)
        {
            double fAge = (t - 0.8) / 0.2;
            f.front = [fAge](cairo_t* cr, const SPigPose&)
            {
                DrawPuff(cr, -26, -2, 12, fAge, 0xF2D38A);
                DrawPuff(cr, 22, -2, 10, fAge, 0xF2D38A);
            };
        }
        return f;
    };
}

// A foul: running on past the board, the pig catches a toe, flails, dives
// into the sand face first at frame 7 (a cloud of sand), rolls over once and
// ends sitting in the pit, dazed. It moves on down the run (to the lower
// left) as it goes; the game keeps the figure's anchor where it tripped.
const int kFallHit = 7;

FFigure JumpFall()
{
    return [](int i, int n)
    {
        SPigPose p = BasePose();
        double fAhead = 0; // how far on down the run, in pig units along it
        double fLift = 0;
        if (i < 3)
        {
            // The trip: the near foot stays behind, the arms fly forward.
            double u = i / 2.0;
            p = RunPose(CyclePhase(i * 1.5), 1.0);
            p.fLean = 0.3 + 0.6 * u;
            p.fThighNear = -0.7;
            p.fKneeNear = 0.4;
            p.fArmNear = 1.6 + 0.6 * u + 0.5 * sin(i * 2.5);
            p.fArmFar = 1.2 + 0.8 * u - 0.5 * sin(i * 2.5);
            p.fElbowNear = p.fElbowFar = 0.2;
            p = Grounded(p);
            fAhead = 6 * i;
        }
        else if (i <= kFallHit)
        {
            // The dive: stretched out flat, arms ahead, legs trailing.
            double u = (i - 2) / (double)(kFallHit - 2);
            p.fLean = 0.9 + 0.75 * u;
            p.fArmNear = 2.9;
            p.fArmFar = 2.7;
            p.fElbowNear = p.fElbowFar = 0.1;
            p.fThighNear = -0.5 - 0.5 * u;
            p.fThighFar = -0.7 - 0.4 * u;
            p.fKneeNear = 0.6;
            p.fKneeFar = 1.0;
            // The hip flies up a little and comes down to belly height.
            p.fBodyY = -8 * sin(M_PI * std::min(1.0, u * 1.3)) + 18 * u * u;
            fAhead = 12 + 26 * u;
            if (i == kFallHit)
                p.fSquash = 0.85;
        }
        else if (i < 12)
        {
            // Over it goes: tucked into a ball, rolling forward once.
            double u = (i - kFallHit) / (12.0 - kFallHit);
            p.fLean = 1.65 + (2 * M_PI - 1.65) * u;
            p.fThighNear = p.fLean + 1.5;
            p.fThighFar = p.fLean + 1.3;
            p.fKneeNear = p.fKneeFar = 2.0;
            p.fArmNear = 1.2;
            p.fArmFar = 1.0;
            p.fElbowNear = p.fElbowFar = 1.2;
            // It turns round the middle of the body, which bounces up a
            // little off the sand.
            p.fSquash = 0.8;
            double fMidY = -28 - 14 * sin(M_PI * u);
            p.fBodyY = 34 + fMidY + 17 * p.fSquash * cos(p.fLean);
            p.fBodyX = 17 * p.fSquash * sin(p.fLean);
            p.fHeadTilt = 0.4;
            fAhead = 38 + 10 * u;
        }
        else
        {
            // Sitting in the sand, legs out, leaning back on its hooves.
            p.fLean = -0.15;
            p.fThighNear = 1.5;
            p.fThighFar = 1.35;
            p.fKneeNear = p.fKneeFar = 0.15;
            p.fArmNear = -0.6;
            p.fArmFar = -0.5;
            p.fElbowNear = p.fElbowFar = 0.3;
            p.fBodyY = 24;
            fAhead = 48;
        }
        p.fMouthOpen = i <= kFallHit ? 0.8 : 0.3;
        p.fSmile = -0.6;
        p.bBrows = i <= kFallHit;
        p.fEyesOpen = i == kFallHit ? 0.1 : 1.0;
        if (i >= 12)
        {
            p.bStars = true;
            p.fEyesOpen = 0.5;
            p.fSmile = -0.1;
            p.fTail = i * 1.7;
        }
        // Down the run is to the left and a little down the screen.
        p.fBodyX -= fAhead;
        fLift = -fAhead * 0.5;
        SFigureFrame f = Frame(p, ECarry::None);
        f.fLift = fLift;
        if (i >= kFallHit)
        {
            double fAge = (i - kFallHit) / (double)(n - kFallHit);
            double x = -fAhead - 22;
            f.front = [fAge, x, i](cairo_t* cr, const SPigPose&)
            {
                DrawPuff(cr, x, -2, 18 * (1 - 0.3 * fAge), fAge, 0xF2D38A);
                if (i >= 12)
                    DrawPuff(cr, x + 40, -2, 8, fAge, 0xF2D38A);
            };
        }
        return f;
    };
}

// Javelin: the wind-up (M) draws the javelin hand straight back at shoulder
// height while the last strides run out and the body leans back; the throw
// (S) brings the arm up and over the shoulder and lets go in front.
const double kJavelinAim = M_PI + 0.3;

FFigure ThrowM()
{
    return [](int i, int n)
    {
        double t = i / (double)(n - 1);
        double u = Ease(t);
        SPigPose p = RunPose(CyclePhase(i * 1.3), 1.0 - 0.4 * t);
        p.fLean = 0.3 - 0.55 * u;
        // The free arm reaches forward, pointing the way.
        p.fArmNear = 0.3 + 1.2 * u;
        p.fElbowNear = 0.3;
        // The last stride sinks into the plant, so that the throw that
        // follows stretches up out of it.
        p.fSquash *= 1 - 0.07 * u;
        p.fKneeNear += 0.25 * u;
        p = Grounded(p);
        SFigureFrame f;
        f.pose = p;
        ReachSide(&f.pose, false, kCarryX + (31 - kCarryX) * u, kCarryY + (-6 - kCarryY) * u);
        f.pose.bBrows = true;
        double fAngle = kCarryAngle + (kJavelinAim - kCarryAngle) * u;
        f.behind = [fAngle](cairo_t* cr, const SPigPose& pp)
        { DrawJavelin(cr, pp.fHandFarX, pp.fHandFarY, fAngle, 96); };
        return f;
    };
}

FFigure ThrowS()
{
    return [](int i, int n)
    {
        double t = i / (double)(n - 1);
        double fSwing = Ease(std::min(1.0, t / 0.6));
        SPigPose p = BasePose();
        p.fLean = -0.25 + 0.75 * fSwing;
        p.fThighNear = 0.5;
        p.fKneeNear = 0.2;
        p.fThighFar = -0.4;
        p.fKneeFar = 0.3;
        // From straight back, up past the ear and over the top to the front.
        p.fArmFar = -1.55 - 2.9 * fSwing;
        p.fElbowFar = 0.15 * (1 - fSwing);
        p.fArmNear = 1.5 - 1.9 * fSwing;
        p.fElbowNear = 0.4;
        p.fMouthOpen = 0.6;
        p.fSmile = 0.5;
        // Stretched into the throw, squashed as the body follows through.
        p.fSquash =
            t < 0.6 ? 1 + 0.09 * sin(M_PI * t / 0.6) : 1 - 0.07 * sin(M_PI * (t - 0.6) / 0.4);
        p = Grounded(p);
        SFigureFrame f;
        f.pose = p;
        if (t < 0.45)
        {
            double fAngle = kJavelinAim + 0.25 * fSwing;
            f.behind = [fAngle](cairo_t* cr, const SPigPose& pp)
            { DrawJavelin(cr, pp.fHandFarX, pp.fHandFarY, fAngle, 96); };
        }
        else
        {
            // Released: the javelin sails off towards the far field.
            double u = (t - 0.45) / 0.55;
            f.front = [u](cairo_t* cr, const SPigPose&)
            { DrawJavelin(cr, -50 - 140 * u, -100 - 60 * u, kJavelinAim + 0.1 * u, 96); };
        }
        return f;
    };
}

// Watching the javelin fly.
FFigure LookCycle()
{
    return [](int i, int n)
    {
        double a = 2 * M_PI * i / n;
        SPigPose p = BasePose();
        // Up on its toes, fists clenched, head up after the javelin.
        p.fArmNear = 0.35;
        p.fElbowNear = 1.2 + 0.25 * sin(a);
        p.fArmFar = 0.3;
        p.fElbowFar = 1.2 - 0.25 * sin(a);
        p.fHeadTilt = -0.3;
        p.fBodyY -= 2.5 * std::fabs(sin(a));
        p.fLookX = -1;
        p.fLookY = -1;
        p.fBodyX = 1.5 * sin(a);
        p.fSmile = 0.3;
        p.fMouthOpen = 0.15;
        p.fTail = a;
        return Frame(p, ECarry::None);
    };
}

FFigure LookDown()
{
    return [](int i, int n)
    {
        double t = Ease(i / (double)(n - 1));
        SPigPose p = BasePose();
        p.fArmNear = 0.35 * (1 - t) + 0.05 * t;
        p.fElbowNear = 1.2 * (1 - t) + 0.25 * t;
        p.fElbowFar = 1.2 * (1 - t) + 0.25 * t;
        p.fHeadTilt = -0.3 + 0.35 * t;
        p.fLookX = -1 + 0.7 * t;
        p.fLookY = -1 + 1.6 * t;
        p.fSmile = 0.3 + 0.5 * t;
        return Frame(p, ECarry::None);
    };
}

int WriteRunSet(CWriter& w, const std::string& strDir, const std::string& strPrefix, ECarry eCarry)
{
    SFigureCanvas c;
    std::string p = "Data/Surfaces/" + strDir + "/" + strPrefix + "_";
    int bOk = 1;
    bOk &=
        WriteFigure(w, p + "Run_Start_S.spr", p + "Run_Start_S_Shad.spr", 16, 8, c, StartS(eCarry));
    bOk &=
        WriteFigure(w, p + "Run_Start_M.spr", p + "Run_Start_M_Shad.spr", 16, 8, c, StartM(eCarry));
    bOk &= WriteFigure(w, p + "Run_Cycle.spr", p + "Run_Cycle_Shad.spr", 20, kCycleFrames, c,
                       Cycle(eCarry));
    bOk &= WriteFigure(w, p + "Run_Stop.spr", p + "Run_Stop_Shad.spr", 16, 10, c, Stop(eCarry));
    bOk &= WriteFigure(w, p + "Idle1_Start.spr", "", 12, 6, c, IdleStart(eCarry));
    bOk &= WriteFigure(w, p + "Idle1_Cycle.spr", "", 12, 12, c, IdleCycle(eCarry));
    bOk &= WriteFigure(w, p + "Idle1_Stop.spr", "", 12, 6, c, IdleStop(eCarry));
    bOk &= WriteFigure(w, p + "End_Happy.spr", "", 12, 16, c, End(true, eCarry));
    bOk &= WriteFigure(w, p + "End_Happy_Blink.spr", "", 14, 6, c, EndBlink(true, eCarry));
    bOk &= WriteFigure(w, p + "End_Unhappy.spr", "", 10, 16, c, End(false, eCarry));
    bOk &= WriteFigure(w, p + "End_Unhappy_Blink.spr", "", 14, 6, c, EndBlink(false, eCarry));
    return bOk;
}
} // namespace

int GenerateRunAnimations(CWriter& w)
{
    int bOk = 1;
    bOk &= WriteRunSet(w, "Sprint", "SP", ECarry::None);
    bOk &= WriteRunSet(w, "Hurdle", "HR", ECarry::None);
    bOk &= WriteRunSet(w, "Jump", "JU", ECarry::None);
    bOk &= WriteRunSet(w, "Javelin", "JA", ECarry::Javelin);

    SFigureCanvas tall;
    tall.nHeight = 260;
    tall.fHotY = 236;
    tall.nWidth = 260;
    tall.fHotX = 130;
    bOk &= WriteFigure(w, "Data/Surfaces/Hurdle/HR_Jump.spr",
                       "Data/Surfaces/Hurdle/HR_Jump_Shad.spr", 16, 12, tall, HurdleJump());
    bOk &= WriteFigure(w, "Data/Surfaces/Jump/JU_Jump.spr", "Data/Surfaces/Jump/JU_Jump_Shad.spr",
                       12, 16, tall, LongJump());
    // The foul tumbles on down the run: room to the lower left.
    SFigureCanvas tumble;
    tumble.nWidth = 330;
    tumble.nHeight = 300;
    tumble.fHotX = 210;
    tumble.fHotY = 190;
    bOk &= WriteFigure(w, "Data/Surfaces/Jump/JU_Jump_Fall.spr", "", 12, 14, tumble, JumpFall());
    bOk &= WriteFigure(w, "Data/Surfaces/Javelin/JA_Throw_M.spr",
                       "Data/Surfaces/Javelin/JA_Throw_Shad_M.spr", 14, 8, tall, ThrowM());
    // The released javelin sails off to the upper left.
    SFigureCanvas release = tall;
    release.nWidth = 430;
    release.fHotX = 300;
    bOk &= WriteFigure(w, "Data/Surfaces/Javelin/JA_Throw_S.spr",
                       "Data/Surfaces/Javelin/JA_Throw_Shad_S.spr", 14, 10, release, ThrowS());
    bOk &= WriteFigure(w, "Data/Surfaces/Javelin/JA_Look_Cycle.spr",
                       "Data/Surfaces/Javelin/JA_Look_Cycle_Shad.spr", 8, 10, tall, LookCycle());
    bOk &= WriteFigure(w, "Data/Surfaces/Javelin/JA_Look_Down.spr",
                       "Data/Surfaces/Javelin/JA_Look_Down_Shad.spr", 10, 8, tall, LookDown());
    return bOk;
}
