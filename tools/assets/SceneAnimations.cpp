// The pig of the three scene events (rope skipping, weightlifting, hammer),
// drawn facing the viewer at its place on the screen. Blink overlays hold only
// the head and are drawn over the frame they belong to, so the head stays
// still wherever an overlay may start.
#include "Figures.h"
#include "Fonts.h"
#include "Generators.h"
#include "Props.h"

#include <cmath>
#include <memory>

namespace
{
SPigPose Stand()
{
    SPigPose p;
    p.eView = EView::Front;
    p.fSpread = 2;
    // The long arms hang close to the body, the forearms turned in a little.
    p.fArmRaiseL = p.fArmRaiseR = 0.2;
    p.fElbowL = p.fElbowR = -0.12;
    return p;
}

// The whole screen between the display bars: a frame is cropped to what it
// covers, so nothing can be cut off short of the bars and the screen's edges.
SSceneCanvas Scene()
{
    SSceneCanvas c;
    c.nLeft = 0;
    c.nTop = 65;
    c.nWidth = 800;
    c.nHeight = 470;
    c.fFeetX = 400;
    c.fFeetY = 478;
    c.fScale = 2.0;
    return c;
}

SSceneCanvas HeadOnly()
{
    SSceneCanvas c = Scene();
    c.bHeadOnly = true;
    return c;
}

const double kLids[] = {0.6, 0.15, 0.0, 0.0, 0.4, 0.8};

// ---- Weightlifting -------------------------------------------------------

// The lift in three stages: 0 the bar on the floor (the red phase pulls at
// it), 1 at the chest (yellow), 2 locked out over the head (green, the weight
// is up). The bar passes behind the head on its way up, so the face stays in
// sight.
const double kBarFloor = -19, kBarChest = -66, kBarHigh = -115;

struct SLift
{
    double fBarY;  // the bar's centre height
    double fGrip;  // the hands' distance from the middle
    double fSquat; // how far the hips are down
    bool bElbowsDown;
};

SLift LiftAt(double fStage)
{
    if (fStage <= 1)
    {
        // The pull: up from the floor, knees straightening, then the catch at
        // the chest with a little dip.
        double u = Ease(fStage);
        return SLift{kBarFloor + (kBarChest - kBarFloor) * u, 36 - 6 * u,
                     12 * (1 - u) + 8 * sin(M_PI * u) * u, fStage > 0.55};
    }
    // The jerk: a dip, the drive, the arms locking out.
    double u = Ease(fStage - 1);
    double fDip = sin(M_PI * std::min(1.0, (fStage - 1) / 0.45)) * 9;
    return SLift{kBarChest + (kBarHigh - kBarChest) * u, 30 + 2 * u, fDip + 4 * (1 - u), u < 0.6};
}

SFigureFrame Lift(double fStage, double fStrain, int i)
{
    SPigPose p = Stand();
    SLift l = LiftAt(fStage);
    double fJit = (i % 2 ? 1 : -1) * fStrain * 1.8; // trembling under the weight
    p.fBodyY = l.fSquat;
    p.fSpread = 8 + l.fSquat * 0.5;
    p.fBodyX = fJit;
    p.fStrain = fStrain;
    p.bSweat = fStrain > 0.5;
    p.bBrows = fStrain > 0.3;
    p.fSmile = 0.8 - 1.4 * fStrain;
    p.fMouthOpen = fStrain > 0.7 ? 0.15 : 0;
    p.fEyesOpen = 1.0 - 0.6 * fStrain;
    p.fLookY = fStage < 0.5 ? 0.7 : (fStage > 1.6 ? -0.8 : 0);
    // Ears spread under a weight over the head, out of the bar's way.
    p.fEarFlap = -0.5 * Ease((fStage - 1.5) * 2);
    double fTilt = fJit * 0.015;
    ReachFront(&p, false, fJit - l.fGrip, l.fBarY, l.bElbowsDown);
    ReachFront(&p, true, fJit + l.fGrip, l.fBarY, l.bElbowsDown);
    SFigureFrame f;
    f.pose = p;
    double fBarY = l.fBarY;
    auto bar = [fBarY, fTilt](cairo_t* cr, const SPigPose& pp)
    { DrawBarbell(cr, pp.fBodyX, fBarY, 150, fTilt); };
    if (fBarY < -70 && fBarY > -106)
        f.behind = bar;
    else
        f.front = bar;
    return f;
}

// Steps up to the bar, rubs its hooves (a puff of chalk), squats and takes
// hold: the last frame is the red phase's first.
FFigure Prolog()
{
    return [](int i, int n)
    {
        double t = i / (double)(n - 1);
        SFigureFrame f = Lift(0, 0.9 * Ease((t - 0.75) / 0.25), i);
        if (t < 0.75)
        {
            SPigPose p = Stand();
            p.fSpread = 8;
            double u = Ease((t - 0.4) / 0.35); // bending down to the bar
            double fClap = t < 0.4 ? sin(M_PI * t / 0.4) : 0;
            SFigureFrame hold = Lift(0, 0, i);
            p = LerpPose(p, hold.pose, u);
            if (t < 0.4 && i > 0) // the first frame, shown while waiting, stands easy
            {
                ReachFront(&p, false, -6 - 10 * (1 - fClap), -52, true);
                ReachFront(&p, true, 6 + 10 * (1 - fClap), -52, true);
            }
            p.fSmile = 0.9;
            p.fMouthOpen = t < 0.4 ? 0.3 : 0;
            p.fLookY = 0.7 * u;
            p.fTail = t * 8;
            f.pose = p;
            f.behind = nullptr;
            bool bChalk = t > 0.12 && t < 0.45;
            double fAge = (t - 0.12) / 0.33;
            f.front = [bChalk, fAge](cairo_t* cr, const SPigPose&)
            {
                DrawBarbell(cr, 0, kBarFloor, 150, 0);
                if (bChalk)
                    DrawPuff(cr, 0, -50, 12, fAge, 0xF4F1EA);
            };
        }
        return f;
    };
}

FFigure Phase(double fStage, double fStrain)
{
    return [fStage, fStrain](int i, int n)
    {
        double a = 2 * M_PI * i / n;
        // The red phase tugs the bar a little off the floor and back.
        double fTug = fStage == 0 ? 0.3 * (0.5 - 0.5 * cos(a)) : 0;
        SFigureFrame f = Lift(fStage + fTug, fStrain, i);
        f.pose.fTail = a;
        if (fStage >= 2)
        {
            // Up: the weight wobbles a little, the pig beams.
            f.pose.fSmile = 1.0;
            f.pose.fMouthOpen = 0.35 + 0.1 * sin(a);
            f.pose.fEyesOpen = 1.0;
            f.pose.bSweat = false;
            f.pose.bBrows = false;
        }
        return f;
    };
}

FFigure Trans(double fFrom, double fTo, double fStrainFrom, double fStrainTo)
{
    return [=](int i, int n)
    {
        double t = i / (double)(n - 1);
        SFigureFrame f =
            Lift(fFrom + (fTo - fFrom) * Ease(t), fStrainFrom + (fStrainTo - fStrainFrom) * t, i);
        f.pose.fMouthOpen = std::max(f.pose.fMouthOpen, 0.5 * sin(M_PI * t));
        return f;
    };
}

// The weight gets the better of the pig: it wobbles, falls in front, hits the
// floor at frame 9 with a cloud of dust, bounces and lands again at 12 (the
// drop's sound has both knocks at those moments), then lies still while the
// pig looks at it, sheepish; the last frame is held.
const int kDropFrames = 16, kDropHit = 9, kDropBounce = 12;

FFigure Drop()
{
    return [](int i, int)
    {
        SFigureFrame f = Lift(2, 0.5, i);
        double fBarY, fTilt = 0, fBarX = 0;
        if (i < 4)
        {
            // Wobbling overhead, the hands following the bar's ends.
            fTilt = 0.1 * sin(i * 1.9) * (1 + i * 0.3);
            fBarX = 4 * sin(i * 1.9);
            fBarY = kBarHigh + i;
            f.pose.fMouthOpen = 0.4;
            f.pose.fSmile = -0.4;
            f.pose.bBrows = true;
            f.pose.bSweat = true;
            ReachFront(&f.pose, false, fBarX - 32 * cos(fTilt), fBarY - 32 * sin(fTilt), false);
            ReachFront(&f.pose, true, fBarX + 32 * cos(fTilt), fBarY + 32 * sin(fTilt), false);
        }
        else
        {
            // Let go: it falls under gravity in front, the arms fly up.
            double fFall = std::min(1.0, (i - 3) / (double)(kDropHit - 3));
            fBarY = kBarHigh + 8 + (kBarFloor - kBarHigh - 8) * fFall * fFall;
            fBarX = 6 - 14 * fFall;
            fTilt = 0.2 * (1 - fFall);
            if (i > kDropHit)
            {
                // The bounce and the second landing.
                double u = (i - kDropHit) / (double)(kDropBounce - kDropHit);
                fBarY = kBarFloor - (u < 1 ? 26 * sin(M_PI * u) : 0);
                fBarX = -8 - 6 * std::min(1.0, u);
                fTilt = u < 1 ? -0.08 * sin(M_PI * u) : 0;
            }
            SPigPose p = Stand();
            p.fSpread = 10;
            double fShock = i < kDropBounce + 1 ? 1.0 : 0.0;
            // Freed of the weight it springs up; the bang makes it jump, and
            // it lands squashed.
            static const double kGive[kDropFrames] = {0,   0,    0, 0,    -0.6, -0.3, 0, 0,
                                                      0.2, -0.9, 1, 0.35, 0,    0,    0, 0};
            p.fSquash = 1 - 0.1 * kGive[i];
            p.fBodyY = std::max(0.0, kGive[i]) * 7;
            p.fSpread += std::max(0.0, kGive[i]) * 3;
            f.fLift = i == kDropHit ? 10 : 0;
            ReachFront(&p, false, -40 - 6 * fShock, -96 + 30 * (1 - fShock), false);
            ReachFront(&p, true, 40 + 6 * fShock, -96 + 30 * (1 - fShock), false);
            p.fMouthOpen = fShock * 0.8;
            p.fSmile = fShock > 0 ? -0.3 : 0.2;
            p.fEyesOpen = i == kDropHit ? 0.1 : 1.0;
            p.fLookY = 0.9;
            p.fLookX = -0.3;
            p.bBrows = true;
            p.bSweat = i > kDropBounce;
            p.fEarFlap = fShock * 0.35;
            p.fTail = i * 0.9;
            if (i > kDropBounce)
            {
                // Sheepish: one hoof rubs the back of the head.
                ReachFront(&p, true, 16, -104, false);
                p.fHeadTilt = 0.15;
            }
            f.pose = p;
        }
        f.behind = nullptr;
        double fDown = f.fLift; // the bar stays on the floor when the pig jumps
        f.front = [fBarY, fBarX, fTilt, i, fDown](cairo_t* cr, const SPigPose&)
        {
            cairo_save(cr);
            cairo_translate(cr, 0, fDown);
            DrawBarbell(cr, fBarX, fBarY, 150, fTilt);
            for (int nHit : {kDropHit, kDropBounce})
            {
                double fAge = (i - nHit) / (nHit == kDropHit ? 5.0 : 3.0);
                double r = nHit == kDropHit ? 20 : 12;
                if (fAge >= 0 && fAge < 1)
                {
                    DrawPuff(cr, fBarX - 64, -3, r, fAge, 0xD8D0C8);
                    DrawPuff(cr, fBarX + 64, -3, r, fAge, 0xD8D0C8);
                }
            }
            if (i == kDropHit)
            {
                // The bang: short lines round the plates.
                for (int s = -1; s <= 1; s += 2)
                    for (int k = 0; k < 3; ++k)
                    {
                        double a = -M_PI / 2 + s * (0.5 + 0.45 * k);
                        double cx = fBarX + s * 64;
                        cairo_move_to(cr, cx + cos(a) * 26, kBarFloor + sin(a) * 26);
                        cairo_line_to(cr, cx + cos(a) * 38, kBarFloor + sin(a) * 38);
                    }
                SetColor(cr, Pal::Outline);
                cairo_set_line_width(cr, 2.5);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }
            cairo_restore(cr);
        };
        return f;
    };
}

int WriteWeight(CWriter& w)
{
    SSceneCanvas c = Scene();
    const std::string d = "Data/Surfaces/Weight/WL_";
    int bOk = 1;
    bOk &= WriteScene(w, d + "Prolog.spr", 10, 16, c, Prolog());
    bOk &= WriteScene(w, d + "Red.spr", 12, 12, c, Phase(0, 0.9));
    bOk &= WriteScene(w, d + "Trans1.spr", 10, 10, c, Trans(0, 1, 0.9, 0.6));
    bOk &= WriteScene(w, d + "Yellow.spr", 12, 12, c, Phase(1, 0.6));
    bOk &= WriteScene(w, d + "Trans2.spr", 10, 10, c, Trans(1, 2, 0.6, 0.15));
    bOk &= WriteScene(w, d + "Green.spr", 12, 12, c, Phase(2, 0.15));
    bOk &= WriteScene(w, d + "Drop.spr", 12, kDropFrames, c, Drop());
    return bOk;
}

// ---- Rope skipping -------------------------------------------------------

const int kRopeFrames = 20; // the step sounds at frame 14, the swish at 4
const int kFastFrames = 10;

// The rope turns around the line through the hands: angle 0 is over the
// head, pi under the feet; it is in front of the pig on the way down.
// fGive is how the body takes a hop: above 0 it sinks into the knees,
// squashed (before the take-off and as it lands), below 0 it stretches up
// (leaving the ground).
SFigureFrame Skip(double fTheta, double fHop, double fArms, double fGive = 0)
{
    SFigureFrame f;
    SPigPose p = Stand();
    p.fBodyY = std::max(0.0, fGive) * 8;
    p.fSquash = 1 - 0.11 * fGive;
    p.fSpread += std::max(0.0, fGive) * 3;
    // Turning, the hands are out at the hips with the elbows bent; resting,
    // the arms hang.
    double hx = 27 + 8 * fArms, hy = -24 - 16 * fArms + p.fBodyY;
    ReachFront(&p, false, -hx, hy, true);
    ReachFront(&p, true, hx, hy, true);
    p.fFootLiftL = p.fFootLiftR = fHop * 0.4;
    p.fSmile = 0.9;
    p.fMouthOpen = 0.2;
    p.fEarFlap = fHop * 0.02;
    p.fTail = fTheta;
    f.pose = p;
    f.fLift = fHop;
    double c = cos(fTheta);
    double fFront = sin(fTheta);
    auto rope = [c, fHop](cairo_t* cr, const SPigPose& pp)
    {
        double hy = (pp.fHandNearY + pp.fHandFarY) / 2;
        double fMid = c > 0 ? hy - 100 * c : hy + (fHop + 2 - hy) * (-c);
        DrawRope(cr, pp.fHandNearX, pp.fHandNearY, pp.fHandFarX, pp.fHandFarY, (fMid - hy) / 1.35);
    };
    if (fFront > 0)
        f.front = rope;
    else
        f.behind = rope;
    return f;
}

FFigure RopeCycle()
{
    return [](int i, int)
    {
        double fTheta = M_PI + 2 * M_PI * (i - 12) / kRopeFrames;
        double fHop = (i >= 9 && i <= 14) ? 16 * sin(M_PI * (i - 9) / 5.0) : 0;
        // Down into the knees before the hop, up on the toes to leave the
        // ground, stretched on the way up, squashed on landing (frame 14,
        // with the step's sound), springing back.
        static const double kGive[kRopeFrames] = {
            0, 0, 0, 0, 0, 0, 0, 0.2, 0.55, -0.6, -0.4, -0.1, 0, -0.2, 1, 0.45, 0.12, 0, 0, 0};
        return Skip(fTheta, fHop, 1, kGive[i]);
    };
}

FFigure RopeFast()
{
    return [](int i, int)
    {
        double fTheta = M_PI + 2 * M_PI * i / kFastFrames;
        double d = i > kFastFrames / 2 ? i - kFastFrames : i; // frames from the rope's pass
        double fHop = (d > -1.3 && d < 1.2) ? 20 * cos(M_PI / 2 * (d + 0.05) / 1.25) : 0;
        // Quick hops: a short dip before, a stretch in the air, a hard
        // landing at frame 2.
        static const double kGive[kFastFrames] = {0, -0.2, 0.9, 0.4, 0.1, 0, 0, 0, 0.4, -0.5};
        SFigureFrame f = Skip(fTheta, fHop > 0 ? fHop : 0, 1, kGive[i]);
        f.pose.fMouthOpen = 0.5;
        f.pose.fStrain = 0.3;
        f.pose.bSweat = true;
        return f;
    };
}

FFigure RopeStart()
{
    return [](int i, int n)
    {
        double t = i / (double)n;
        double fTheta = M_PI + 0.35 + (1.8 * M_PI - M_PI - 0.35) * t;
        SFigureFrame f = Skip(fTheta, 0, Ease(t * 2));
        return f;
    };
}

FFigure RopeStop()
{
    return [](int i, int n)
    {
        double t = (i + 1) / (double)n;
        double fTheta = 1.8 * M_PI + (2.85 * M_PI - 1.8 * M_PI) * Ease(t);
        double fHop = t < 0.3 ? 8 * sin(M_PI * t / 0.3) : 0;
        // The last little hop lands with a squash.
        double fGive =
            t >= 0.25 ? 0.6 * sin(M_PI * std::min(1.0, (t - 0.25) / 0.35)) : -0.3 * fHop / 8;
        SFigureFrame f = Skip(fTheta, fHop, 1 - Ease(t), fGive);
        f.pose.fMouthOpen = 0.3 * (1 - t);
        return f;
    };
}

// Caught by the rope: a stumble (frame 1), the bump on the floor (frame 8),
// then lying dizzy.
SFigureFrame FallPose(double t)
{
    SFigureFrame f = Skip(M_PI + 0.2, 0, 1);
    double u = Ease(t / 0.4);
    f.pose.fBodyY = 26 * u;
    f.pose.fSpread = 18 * u;
    f.pose.fFootLiftL = 10 * u;
    f.pose.fFootLiftR = 4 * u;
    f.pose.fArmRaiseL = 0.55 + 1.6 * sin(M_PI * std::min(1.0, t / 0.45));
    f.pose.fArmRaiseR = 0.55 + 1.4 * sin(M_PI * std::min(1.0, t / 0.45));
    f.pose.fLean = 0.25 * sin(M_PI * std::min(1.0, t / 0.4));
    // The bump squashes the body, which wobbles back.
    double fSince = t * 19 - 8;
    f.pose.fSquash = fSince >= 0 ? 1 - 0.15 * exp(-0.9 * fSince) * cos(1.7 * fSince) : 1;
    f.pose.fSmile = -0.6;
    f.pose.fMouthOpen = t < 0.5 ? 0.8 : 0.2;
    f.pose.bStars = t > 0.45;
    f.pose.fEyesOpen = t > 0.45 ? 0.7 : 1;
    f.pose.fTail = t * 14;
    f.fLift = 0;
    f.behind = [](cairo_t* cr, const SPigPose& pp)
    { DrawRope(cr, pp.fHandNearX, pp.fHandNearY, pp.fHandFarX, pp.fHandFarY, 20); };
    f.front = nullptr;
    return f;
}

FFigure RopeFall()
{
    return [](int i, int n) { return FallPose(i / (double)(n - 1)); };
}

// Waiting with the rope: one hand swings it lazily while a foot taps.
SFigureFrame Idle1Pose(double a, double fIn)
{
    SFigureFrame f = Skip(M_PI + 0.35, 0, 0);
    f.pose.fFootLiftR = 5 * fIn * std::max(0.0, sin(2 * a));
    f.pose.fArmRaiseR = 0.3 + fIn * (0.9 + 0.4 * sin(a));
    f.pose.fElbowR = fIn * 0.5;
    f.pose.fLookX = fIn * 0.8 * sin(a);
    f.pose.fSmile = 0.9;
    f.pose.fMouthOpen = 0.1;
    f.pose.fTail = a * 2;
    return f;
}

// The other idle: a big stretch and a yawn.
SFigureFrame Idle2Pose(double a, double fIn)
{
    SFigureFrame f = Skip(M_PI + 0.35, 0, 0);
    double s = fIn * (0.8 + 0.2 * sin(a));
    f.pose.fArmRaiseL = f.pose.fArmRaiseR = 0.3 + 2.5 * s;
    f.pose.fElbowL = f.pose.fElbowR = 0.2 * s;
    f.pose.fMouthOpen = 0.8 * s;
    f.pose.fEyesOpen = 1 - 0.8 * s;
    f.pose.fSmile = 0.2;
    f.pose.fTail = a;
    return f;
}

template <class FPose> FFigure IdleIn(FPose pose, bool bOut)
{
    return [pose, bOut](int i, int n)
    {
        double t = Ease(i / (double)(n - 1));
        return pose(0.0, bOut ? 1 - t : t);
    };
}

template <class FPose> FFigure IdleLoop(FPose pose)
{
    return [pose](int i, int n) { return pose(2 * M_PI * i / n, 1.0); };
}

// Breathless: bent over, panting with the tongue out.
SFigureFrame Breath(double a, double fIn)
{
    SFigureFrame f = Skip(M_PI + 0.35, 0, 0);
    f.pose.fSquash = 1 - 0.12 * fIn + 0.03 * sin(a) * fIn;
    f.pose.fBodyY = 6 * fIn;
    f.pose.fSpread = 2 + 6 * fIn;
    f.pose.fArmRaiseL = f.pose.fArmRaiseR = 0.3 - 0.1 * fIn;
    f.pose.fMouthOpen = 0.7 * fIn;
    f.pose.bTongue = fIn > 0.3;
    f.pose.bSweat = fIn > 0.3;
    f.pose.fStrain = 0.4 * fIn;
    f.pose.fEyesOpen = 1 - 0.5 * fIn;
    f.pose.fSmile = 0.2;
    return f;
}

// The key help: the big blank key, pressed in the rhythm, with its name.
void DrawKey(cairo_t* cr, double x, double y, double w, const char* pszName, bool bDown,
             SColor color)
{
    double fDrop = bDown ? 5 : 0;
    PathRoundRect(cr, x, y + 8, w, 44, 9);
    SetColor(cr, Pal::Outline);
    cairo_fill(cr);
    PathRoundRect(cr, x, y + fDrop, w, 44, 9);
    FillStroke(cr, bDown ? Shade(color, 0.85) : color, Pal::Outline, 3);
    cairo_set_font_face(cr, GameTypeface());
    cairo_set_font_size(cr, 20);
    cairo_text_extents_t e;
    cairo_text_extents(cr, pszName, &e);
    cairo_move_to(cr, x + w / 2 - e.width / 2 - e.x_bearing, y + fDrop + 29);
    SetColor(cr, Pal::Outline);
    cairo_show_text(cr, pszName);
}

int WriteKeys(CWriter& w, const std::string& strName, bool bAction)
{
    auto pSheet = std::make_unique<CSpriteSheet>(strName, 6);
    int nFrames = bAction ? 8 : 4;
    for (int i = 0; i < nFrames; ++i)
    {
        pSheet->AddWhole(540, 250, 240, 130,
                         [i, bAction](cairo_t* cr)
                         {
                             bool bTap = (i % 2) == 1;
                             DrawKey(cr, 8, 10, bAction ? 130 : 220, "SPACE",
                                     bTap && (!bAction || i < 6), Pal::Gold);
                             if (bAction)
                                 DrawKey(cr, 150, 10, 80, "ENTER", i == 7, Rgb(0x8FD3FF));
                             // A hoof tapping the key.
                             double hy = bTap ? 0 : -10;
                             PathEllipse(cr, bAction ? 70 : 115, 72 + hy, 14, 11);
                             FillStroke(cr, Pal::PigPink, Pal::Outline, 2.5);
                             if (bAction && i == 7)
                             {
                                 PathEllipse(cr, 190, 72, 14, 11);
                                 FillStroke(cr, Pal::PigPink, Pal::Outline, 2.5);
                             }
                             // The words on a label of their own, readable over
                             // the trees and the fence behind them.
                             const char* pszHow =
                                 bAction ? "tap, tap ... then ENTER!" : "tap, tap, tap!";
                             cairo_set_font_face(cr, GameTypeface());
                             cairo_set_font_size(cr, 15);
                             cairo_text_extents_t e;
                             cairo_text_extents(cr, pszHow, &e);
                             PathRoundRect(cr, 3, 100, e.x_advance + 14, 25, 8);
                             FillStroke(cr, Pal::Cream, Pal::Outline, 2);
                             SetColor(cr, Pal::Outline);
                             cairo_move_to(cr, 10, 118);
                             cairo_show_text(cr, pszHow);
                         });
    }
    return WriteSprite(w, std::move(pSheet));
}

int WriteRope(CWriter& w)
{
    SSceneCanvas c = Scene();
    SSceneCanvas h = HeadOnly();
    const std::string d = "Data/Surfaces/Rope/RS_";
    int bOk = 1;
    bOk &= WriteScene(w, d + "Rope_Cycle.spr", 30, kRopeFrames, c, RopeCycle());
    bOk &= WriteScene(w, d + "Rope_Fast.spr", 30, kFastFrames, c, RopeFast());
    bOk &= WriteScene(w, d + "Rope_Start.spr", 14, 10, c, RopeStart());
    bOk &= WriteScene(w, d + "Rope_Stop.spr", 14, 10, c, RopeStop());
    bOk &= WriteScene(w, d + "Rope_Fall.spr", 14, 20, c, RopeFall());
    auto lids = [](SFigureFrame f, int i)
    {
        f.pose.fEyesOpen = kLids[i];
        return f;
    };
    bOk &= WriteScene(w, d + "Rope_Fall_Blink.spr", 14, 6, h,
                      [lids](int i, int) { return lids(FallPose(1.0), i); });
    bOk &= WriteScene(w, d + "Idle_Blink.spr", 14, 6, h,
                      [lids](int i, int) { return lids(RopeStart()(0, 10), i); });
    bOk &= WriteScene(w, d + "Idle1_Start.spr", 10, 6, c, IdleIn(Idle1Pose, false));
    bOk &= WriteScene(w, d + "Idle1_Cycle.spr", 10, 12, c, IdleLoop(Idle1Pose));
    bOk &= WriteScene(w, d + "Idle1_Stop.spr", 10, 6, c, IdleIn(Idle1Pose, true));
    bOk &= WriteScene(w, d + "Idle1_Blink.spr", 14, 6, h,
                      [lids](int i, int) { return lids(Idle1Pose(0, 1), i); });
    bOk &= WriteScene(w, d + "Idle2_Start.spr", 8, 8, c, IdleIn(Idle2Pose, false));
    bOk &= WriteScene(w, d + "Idle2_Cycle.spr", 8, 12, c, IdleLoop(Idle2Pose));
    bOk &= WriteScene(w, d + "Idle2_Stop.spr", 8, 8, c, IdleIn(Idle2Pose, true));
    bOk &= WriteScene(w, d + "Idle2_Blink.spr", 14, 6, h,
                      [lids](int i, int) { return lids(Idle2Pose(0, 1), i); });
    bOk &= WriteScene(w, d + "BLess_Start.spr", 10, 6, c, IdleIn(Breath, false));
    bOk &= WriteScene(w, d + "BLess_Cycle.spr", 10, 8, c, IdleLoop(Breath));
    bOk &= WriteScene(w, d + "BLess_Stop.spr", 10, 6, c, IdleIn(Breath, true));
    bOk &= WriteKeys(w, "Data/Surfaces/Rope/RS_Keys.spr", false);
    return bOk;
}

// ---- Hammer --------------------------------------------------------------

// The hammer circles round the pig at arm's length: fTurn is the body's turn
// (0 facing the viewer, growing as the face moves to the viewer's left), and
// the ball is always in front of the chest, on a tilted circle seen from a
// little above: low in front, high behind. Everything is in pig units with the
// ground at 0; a point fDepth towards the viewer is drawn that much times
// kFlat lower.
const double kFlat = 0.3;

struct SOrbit
{
    double fRadius; // from the body's axis to the ball
    double fLift;   // the whole circle raised
};

void OrbitPoint(double fTurn, double fDist, double fHeight, double* pX, double* pY, double* pDepth)
{
    *pX = -sin(fTurn) * fDist;
    *pDepth = cos(fTurn) * fDist;
    *pY = -fHeight + *pDepth * kFlat;
}

double BallHeight(double fTurn, const SOrbit& o)
{
    return 58 + o.fLift - 22 * cos(fTurn) * o.fRadius / 70;
}

// The ball's path: a thin ring, and a white swoosh behind the ball that shows
// which way it goes; only the half on one side of the pig (bFront) is drawn,
// so the pig can stand between the two halves.
void DrawOrbit(cairo_t* cr, double fTurn, const SOrbit& o, bool bFront, double fTrail)
{
    const int kSteps = 48;
    for (int k = 0; k < kSteps; ++k)
    {
        double a0 = 2 * M_PI * k / kSteps, a1 = 2 * M_PI * (k + 1) / kSteps;
        double x0, y0, d0, x1, y1, d1;
        OrbitPoint(a0, o.fRadius, BallHeight(a0, o), &x0, &y0, &d0);
        OrbitPoint(a1, o.fRadius, BallHeight(a1, o), &x1, &y1, &d1);
        if ((d0 + d1 > 0) != bFront)
            continue;
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
    }
    SetColor(cr, Rgb(0xE8F4E0));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The swoosh: a band that thins out behind the ball.
    const int kTrail = 10;
    for (int k = kTrail; k > 0; --k)
    {
        double a0 = fTurn - fTrail * k / kTrail, a1 = fTurn - fTrail * (k - 1) / kTrail;
        double x0, y0, d0, x1, y1, d1;
        OrbitPoint(a0, o.fRadius, BallHeight(a0, o), &x0, &y0, &d0);
        OrbitPoint(a1, o.fRadius, BallHeight(a1, o), &x1, &y1, &d1);
        if ((d0 + d1 > 0) != bFront)
            continue;
        double w = 9.0 * (1.0 - (k - 1) / (double)kTrail);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, Pal::White);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    }
}

// fBall is where the ball is on its circle (the same angles as the turn); the
// body faces it while spinning and lags behind it in the swings of the start.
SFigureFrame Spin(double fTurn, const SOrbit& o, double fTrail, double fBody)
{
    SFigureFrame f;
    SPigPose p = Stand();
    p.fTurn = fBody;
    p.fSpread = 6;
    // The hands meet in front of the chest at arm's length, pulled by the ball.
    double hx, hy, hd;
    OrbitPoint(fTurn, 26, 52 + o.fLift * 0.5, &hx, &hy, &hd);
    double bx, by, bd;
    OrbitPoint(fTurn, o.fRadius, BallHeight(fTurn, o), &bx, &by, &bd);
    // The body leans back against the pull.
    p.fBodyX = sin(fTurn) * 3;
    ReachFront(&p, false, hx - 2.5, hy, false);
    ReachFront(&p, true, hx + 2.5, hy, false);
    p.bArmsBehind = hd < -6;
    p.fSmile = 0.6;
    p.fMouthOpen = 0.25;
    p.bBrows = true;
    p.fEarFlap = 0.15;
    p.fTail = fTurn * 2;
    f.pose = p;
    auto hammer = [bx, by](cairo_t* cr, const SPigPose& pp)
    {
        DrawHammerWire(cr, (pp.fHandNearX + pp.fHandFarX) / 2, (pp.fHandNearY + pp.fHandFarY) / 2,
                       bx, by);
        DrawHammerBall(cr, bx, by, 9);
    };
    bool bBallFront = bd > 0;
    f.behind = [=](cairo_t* cr, const SPigPose& pp)
    {
        DrawOrbit(cr, fTurn, o, false, fTrail);
        if (!bBallFront)
            hammer(cr, pp);
    };
    f.front = [=](cairo_t* cr, const SPigPose& pp)
    {
        DrawOrbit(cr, fTurn, o, true, fTrail);
        if (bBallFront)
            hammer(cr, pp);
    };
    return f;
}

SFigureFrame Spin(double fTurn, const SOrbit& o, double fTrail)
{
    return Spin(fTurn, o, fTrail, fTurn);
}

const int kSpinFrames = 16; // the swish sounds as the turn passes frame 4
const SOrbit kFullOrbit{70, 0};

// Standing with the hammer at rest: one hoof holds the wire, the ball on the
// ground by the right foot.
SFigureFrame HammerRest()
{
    SFigureFrame f;
    f.pose = Stand();
    ReachFront(&f.pose, true, 34, -26, false);
    f.front = [](cairo_t* cr, const SPigPose& pp)
    {
        DrawHammerWire(cr, pp.fHandFarX, pp.fHandFarY, 40, -9);
        DrawHammerBall(cr, 40, -9, 9);
    };
    return f;
}

// From rest: swings to and fro in front of the body, growing, then the ball
// goes all the way round, faster and faster, into the cycle's first turn.
FFigure HammerStart()
{
    return [](int i, int n)
    {
        if (i == 0)
            return HammerRest();
        static const double kSwings[] = {0.55, -0.75, 0.95, -1.0};
        double fBall, fBody;
        if (i <= 4)
        {
            fBall = kSwings[i - 1];
            fBody = 0.3 * fBall;
        }
        else
        {
            double u = pow((i - 4) / (double)(n - 5), 1.2);
            fBall = -1.0 + (2 * M_PI * (kSpinFrames - 1) / kSpinFrames + 1.0) * u;
            fBody = fBall;
        }
        double t = i / (double)(n - 1);
        SOrbit o{40 + 30 * t, -12 * (1 - t)};
        SFigureFrame f = Spin(fBall, o, i <= 4 ? 0 : 1.1 * t, fBody);
        // The swings wind up from the knees, deeper as they grow; the body
        // rises out of the crouch as the turns take over, upright by the
        // cycle's first turn.
        double fSink = i <= 4 ? 1.6 * i : 6.4 * (n - 1 - i) / (double)(n - 5);
        f.pose.fBodyY += fSink;
        f.pose.fSquash = 1 - 0.011 * fSink;
        f.pose.fSpread += 0.5 * fSink;
        return f;
    };
}

FFigure HammerCycle()
{
    return [](int i, int) { return Spin(2 * M_PI * i / kSpinFrames, kFullOrbit, 1.1); };
}

// Slowing down: the circle sinks and shrinks until the ball rests on the
// ground again.
FFigure HammerStop()
{
    return [](int i, int n)
    {
        if (i == n - 1)
            return HammerRest();
        double t = i / (double)(n - 1);
        double fTurn = 2 * M_PI * 0.9 * (1 - (1 - t) * (1 - t));
        SOrbit o{70 - 35 * t, -25 * t};
        return Spin(fTurn, o, 1.1 * (1 - t));
    };
}

// The release, just as the ball sweeps past in front towards the left: the
// last turn sinks into the knees (squashed), the release springs up on the
// toes (stretched, leaning after the ball), and the follow-through settles
// with a little squash into the watching pose of the look that comes next.
// The ball flies off to the upper left.
const int kThrowRelease = 3;

SFigureFrame Looking(double a, double fDown);

SFigureFrame ThrowFollow(double u, double t)
{
    SFigureFrame f;
    SPigPose p = Stand();
    double fFollow = Ease(u * 1.6);
    p.fTurn = 2 * M_PI * (kThrowRelease - 1) / kSpinFrames +
              (0.5 - 2 * M_PI * (kThrowRelease - 1) / kSpinFrames) * fFollow;
    // A damped bounce: stretched at the release, squashed as the weight comes
    // down again, then still.
    double fBounce = exp(-3.2 * u) * cos(2.6 * M_PI * u);
    p.fSquash = 1 + 0.12 * fBounce;
    p.fBodyY = -4 * std::max(0.0, fBounce) + 5 * std::max(0.0, -fBounce);
    p.fLean = 0.22 * (1 - fFollow) + 0.06;
    // The left arm points after the ball; the right one swings across the
    // chest, its elbow bent.
    double fAcross = Ease(u * 2.2);
    ReachFront(&p, false, -54 + 6 * fFollow, -80 - 16 * fFollow, false);
    ReachFront(&p, true, -44 + 34 * fAcross, -74 + 12 * fAcross, fAcross > 0.5);
    p.fLookX = -1;
    p.fLookY = -0.4 - 0.6 * fFollow;
    p.fMouthOpen = 0.5;
    p.fSmile = 0.8;
    p.fEarFlap = 0.25 * fBounce;
    p.fTail = t * 6;
    f.pose = p;
    return f;
}

FFigure HammerThrow()
{
    return [](int i, int n)
    {
        double t = i / (double)(n - 1);
        if (i < kThrowRelease)
        {
            SFigureFrame f = Spin(2 * M_PI * i / kSpinFrames, kFullOrbit, 1.1);
            // Down into the knees for the last pull.
            double fSink = i / (double)(kThrowRelease - 1);
            f.pose.fBodyY += 7 * fSink;
            f.pose.fSquash = 1 - 0.08 * fSink;
            f.pose.fSpread += 4 * fSink;
            return f;
        }
        double u = (i - kThrowRelease) / (double)(n - 1 - kThrowRelease);
        SFigureFrame f = ThrowFollow(u, t);
        // The last frames turn into the look's pose, hoof over the eyes.
        double fLook = Ease((u - 0.55) / 0.45);
        if (fLook > 0)
        {
            SFigureFrame look = Looking(0, 0);
            f.pose = LerpPose(f.pose, look.pose, fLook);
        }
        f.front = [u](cairo_t* cr, const SPigPose&)
        {
            // Away it goes, smaller with the distance, a few speed lines behind.
            double bx = -70 - 120 * u, by = -80 - 95 * u, r = 9 - 5 * u;
            for (int k = 1; k <= 3; ++k)
            {
                cairo_move_to(cr, bx + 10 + 6 * k, by + 3 * k);
                cairo_line_to(cr, bx + 24 + 9 * k, by + 8 * k);
            }
            SetColor(cr, Pal::White);
            cairo_set_line_width(cr, 3);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            DrawHammerBall(cr, bx, by, r);
        };
        return f;
    };
}

// Watching the hammer fly, turned towards the far field on the left, a hoof
// shading the eyes; fDown 1 is back to facing the viewer, arms down.
SFigureFrame Looking(double a, double fDown)
{
    SFigureFrame f;
    SPigPose p = Stand();
    SPigPose shade = p;
    shade.fTurn = 0.5;
    ReachFront(&shade, false, -20, -98, false);
    p.fArmRaiseL += (shade.fArmRaiseL - p.fArmRaiseL) * (1 - fDown);
    p.fElbowL += (shade.fElbowL - p.fElbowL) * (1 - fDown);
    p.fTurn = 0.5 * (1 - fDown);
    p.fLookX = -1 + 0.8 * fDown;
    p.fLookY = -1 + 1.5 * fDown;
    p.fHeadTilt = 0.2 * (1 - fDown);
    p.fBodyX = 1.5 * sin(a);
    p.fSmile = 0.4 + 0.6 * fDown;
    p.fMouthOpen = 0.25 * fDown;
    p.fTail = a;
    f.pose = p;
    return f;
}

// Let go too early: dragged round by the hammer, dizzy, down on the floor at
// frame 29.
FFigure HammerFall()
{
    return [](int i, int n)
    {
        double t = i / (double)(n - 1);
        if (i < 20)
        {
            // The ball runs away with the pig: the body lags and stumbles
            // after it.
            double fBall = 2 * M_PI * i / 10.0;
            SFigureFrame f = Spin(fBall, SOrbit{70.0 + i, 0}, 1.4, fBall - 0.5 * sin(i * 0.9));
            f.pose.fBodyX += 6 * sin(fBall) * i / 20.0;
            f.pose.fFootLiftL = (i % 4 < 2) ? 6 : 0;
            f.pose.fFootLiftR = (i % 4 >= 2) ? 6 : 0;
            f.pose.fMouthOpen = 0.7;
            f.pose.fSmile = -0.5;
            f.pose.bBrows = true;
            return f;
        }
        SFigureFrame f;
        SPigPose p = Stand();
        double u = (i - 20) / 9.0;
        p.fLean = 0.3 * sin(i * 1.3) * (1 - std::min(1.0, u));
        p.fBodyY = 24 * Ease(u);
        p.fSpread = 16 * Ease(u);
        p.fFootLiftL = 8 * Ease(u);
        // Sitting down hard, the hooves going out to the floor.
        ReachFront(&p, false, -30 - 14 * Ease(u), -30 + 22 * Ease(u), false);
        ReachFront(&p, true, 30 + 14 * Ease(u), -30 + 22 * Ease(u), false);
        // The bump on the floor (frame 29, with its sound) squashes the
        // body, which wobbles back.
        double fBump = i >= 29 ? exp(-(i - 29) * 0.9) * cos((i - 29) * 1.7) : 0;
        p.fSquash = 1 - 0.15 * fBump;
        p.bStars = true;
        p.fEyesOpen = 0.2;
        p.fSmile = -0.3;
        p.fMouthOpen = 0.3;
        p.fTail = t * 20;
        f.pose = p;
        f.front = [](cairo_t* cr, const SPigPose&) { DrawHammerBall(cr, 46, -9, 9); };
        return f;
    };
}

SFigureFrame HammerIdle(double a, double fIn)
{
    // One hoof scratches the head while the other keeps hold of the wire.
    SFigureFrame f = HammerRest();
    SPigPose scratch = f.pose;
    ReachFront(&scratch, false, -16 + 3 * sin(a * 2), -106, true);
    f.pose.fArmRaiseL += (scratch.fArmRaiseL - f.pose.fArmRaiseL) * fIn;
    f.pose.fElbowL += (scratch.fElbowL - f.pose.fElbowL) * fIn;
    f.pose.fLookX = fIn * 0.7 * sin(a);
    f.pose.fMouthOpen = fIn * 0.2;
    f.pose.fSmile = 0.6;
    f.pose.fTail = a;
    return f;
}

// The hammer landing far away: falls in, thuds at frame 3, lies still. The
// game draws it 20 pixels further left for every level of the throw, from
// x 120 at level 0; the frames' own offset keeps every landing in the far
// field, left of the stands (x 240 at level 0 down to x 0 at level 12).
int WriteHammerLand(CWriter& w)
{
    auto pSheet = std::make_unique<CSpriteSheet>("Data/Surfaces/Hammer/HA_Hammer_Land.spr", 10);
    for (int i = 0; i < 8; ++i)
    {
        pSheet->AddWhole(120, 10, 80, 70,
                         [i](cairo_t* cr)
                         {
                             double y = i < 3 ? 10 + 16 * i : 52;
                             if (i >= 3)
                             {
                                 PathEllipse(cr, 40, 58, 16, 5);
                                 SetColor(cr, Rgb(0x6B4A2A));
                                 cairo_fill(cr);
                             }
                             cairo_save(cr);
                             cairo_translate(cr, 40, y);
                             cairo_scale(cr, 0.8, 0.8);
                             DrawHammerBall(cr, 0, 0, 9);
                             cairo_restore(cr);
                             if (i >= 3 && i < 7)
                                 DrawPuff(cr, 40, 56, 14, (i - 3) / 4.0, 0xC9A46A);
                         });
    }
    return WriteSprite(w, std::move(pSheet));
}

int WriteHammer(CWriter& w)
{
    SSceneCanvas c = Scene();
    SSceneCanvas h = HeadOnly();
    const std::string d = "Data/Surfaces/Hammer/HA_";
    int bOk = 1;
    bOk &= WriteScene(w, d + "Start.spr", 10, 10, c, HammerStart());
    bOk &= WriteScene(w, d + "Cycle.spr", 16, kSpinFrames, c, HammerCycle());
    bOk &= WriteScene(w, d + "Stop.spr", 12, 10, c, HammerStop());
    // The thrown ball flies off towards the far field in the top left corner.
    bOk &= WriteScene(w, d + "Throw.spr", 14, 12, c, HammerThrow());
    bOk &= WriteScene(w, d + "Look_Cycle.spr", 8, 10, c,
                      [](int i, int n) { return Looking(2 * M_PI * i / n, 0); });
    bOk &= WriteScene(w, d + "Look_Down.spr", 10, 10, c,
                      [](int i, int n) { return Looking(0, Ease(i / (double)(n - 1))); });
    bOk &= WriteScene(w, d + "Fall.spr", 14, 36, c, HammerFall());
    bOk &= WriteHammerLand(w);
    auto lids = [](SFigureFrame f, int i)
    {
        f.pose.fEyesOpen = kLids[i];
        return f;
    };
    bOk &= WriteScene(w, d + "Idle_Blink.spr", 14, 6, h,
                      [lids](int i, int) { return lids(HammerRest(), i); });
    bOk &= WriteScene(w, d + "Idle1_Start.spr", 10, 6, c, IdleIn(HammerIdle, false));
    bOk &= WriteScene(w, d + "Idle1_Cycle.spr", 10, 12, c, IdleLoop(HammerIdle));
    bOk &= WriteScene(w, d + "Idle1_Stop.spr", 10, 6, c, IdleIn(HammerIdle, true));
    bOk &= WriteScene(w, d + "Idle1_Blink.spr", 14, 6, h,
                      [lids](int i, int) { return lids(HammerIdle(0, 1), i); });
    bOk &= WriteKeys(w, "Data/Surfaces/Hammer/HA_Keys.spr", true);
    return bOk;
}
} // namespace

int GenerateSceneAnimations(CWriter& w)
{
    int bOk = 1;
    bOk &= WriteWeight(w);
    bOk &= WriteRope(w);
    bOk &= WriteHammer(w);
    return bOk;
}
