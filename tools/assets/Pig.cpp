/*
 * Draws a cartoon pig with cairo from a pose of offsets and angles. A rig function, one for the
 * side view and one shared by the front and back views, turns the pose into joint positions, and
 * the drawing functions paint parts over those joints from back to front. The hand, head and foot
 * queries and the two arm solvers run the same rigs, so their answers agree with the picture.
 * Positions are in pig units before DrawPig's translation, scale and mirroring, and hand positions
 * are written back into the pose, even a const one.
 */
#include "Pig.h"

#include <algorithm>
#include <cmath>

namespace
{
struct P
{
    double x, y;
};

P Add(P a, P b)
{
    return P{a.x + b.x, a.y + b.y};
}

// Rotates a body-frame vector by the lean: a forward lean turns "up" to the
// left, the way the pig faces.
P Rot(P p, double a)
{
    // This is the same turn as cairo_rotate(cr, -a), and the two must stay in step: joints are
    // placed with this function while torso and head are turned by cairo. For example, (0, -10) at
    // a lean of 0.2 becomes about (-1.99, -9.80), up and to the left.
    return P{p.x * cos(a) + p.y * sin(a), -p.x * sin(a) + p.y * cos(a)};
}

// A limb segment of length l at angle a from straight down, positive forward.
P Seg(P from, double l, double a)
{
    // Forward is to the left, hence the minus on x. With l = 17 and a = pi/2 the end lies 17 units
    // left of the start at the same height.
    return P{from.x - l * sin(a), from.y + l * cos(a)};
}

// Outline width in pig units, so it grows and shrinks with the scale given to DrawPig.
const double kLine = 2.4;

// Arm lengths: hanging, the hands reach the hips in profile and the thighs
// from the front; raised, they reach above the ears.
const double kSideUpperArm = 18, kSideForearm = 17;
// The rigs and the arm solvers must use the same lengths, or a solved hand would miss its target.
// The greatest reach is 35 units in the side view and 45 in the front view.
const double kFrontUpperArm = 23, kFrontForearm = 22;

// How far a raised arm lifts its shoulder (0 up to horizontal, 1 straight up).
double Shrug(double fRaise)
{
    // Negative values are cut to 0, so a hanging arm does not push its shoulder down. A raise of 2
    // pi / 3 gives 0.5 and pi gives 1; past pi the value falls again.
    return std::max(0.0, -cos(fRaise));
}

SColor SkinColor(const SPigPose& pose, SColor base)
{
    // Full strain goes only 0.45 of the way to red, so the shading and outlines of a straining pig
    // still read.
    return Mix(base, Rgb(0xFF4060), pose.fStrain * 0.45);
}

// Below a quarter open the eye becomes a single curved line, because a squashed ellipse with its
// own outline would be a blot. Above that, the white shrinks in height with fEyesOpen and pupil
// and glint are placed relative to the shrunken height, so they follow the eye as it closes.
void DrawEye(cairo_t* cr, double cx, double cy, double rx, double ry, const SPigPose& pose)
{
    double fOpen = pose.fEyesOpen;
    if (fOpen < 0.25)
    {
        cairo_move_to(cr, cx - rx, cy);
        cairo_curve_to(cr, cx - rx * 0.4, cy + ry * 0.6, cx + rx * 0.4, cy + ry * 0.6, cx + rx, cy);
        SetColor(cr, Pal::Outline);
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        return;
    }
    double ryOpen = ry * fOpen;
    PathEllipse(cr, cx, cy, rx, ryOpen);
    FillStroke(cr, Pal::White, Pal::Outline, 1.6);
    // The factors 0.45 and 0.4 limit how far the pupil travels for a look of -1 to 1. With rx =
    // 4.6 and fLookX = 1 it moves 2.07 units sideways.
    double px = cx + pose.fLookX * rx * 0.45;
    double py = cy + pose.fLookY * ryOpen * 0.4;
    // The pupil's height is the smaller of its round size and 0.6 of the open height, so it is
    // round in a wide eye and flattens in a narrow one.
    PathEllipse(cr, px, py, rx * 0.55, ryOpen * 0.6 > rx * 0.55 ? rx * 0.55 : ryOpen * 0.6);
    SetColor(cr, Rgb(0x1A0E12));
    cairo_fill(cr);
    PathEllipse(cr, px - rx * 0.18, py - ryOpen * 0.22, rx * 0.18, rx * 0.18);
    SetColor(cr, Pal::White);
    cairo_fill(cr);
    if (fOpen < 0.99)
    {
        // The lid comes down over the eye.
        cairo_save(cr);
        // The clip, half a unit larger than the eye, keeps the lid's rectangle from painting over
        // the face; the restore below lifts it again.
        PathEllipse(cr, cx, cy, rx + 0.5, ryOpen + 0.5);
        cairo_clip(cr);
        cairo_rectangle(cr, cx - rx - 1, cy - ry - 1, 2 * rx + 2, ry * (1 - fOpen) * 1.2);
        SetColor(cr, SkinColor(pose, Pal::PigPinkDark));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void DrawMouth(cairo_t* cr, double cx, double cy, double w, const SPigPose& pose)
{
    double fSmile = pose.fSmile;
    if (pose.fMouthOpen > 0.05)
    {
        // h is the height of the curve's control points, and the curve itself reaches only three
        // quarters of it. With w = 10 and a fully open mouth, h is 7.5 and the lower lip hangs
        // about 5.6 units down.
        double h = 2 + pose.fMouthOpen * w * 0.55;
        cairo_move_to(cr, cx - w / 2, cy);
        cairo_curve_to(cr, cx - w / 4, cy - fSmile * 2, cx + w / 4, cy - fSmile * 2, cx + w / 2,
                       cy);
        cairo_curve_to(cr, cx + w / 3, cy + h, cx - w / 3, cy + h, cx - w / 2, cy);
        cairo_close_path(cr);
        FillStroke(cr, Rgb(0x7A1E2E), Pal::Outline, 1.6);
        if (pose.bTongue || pose.fMouthOpen > 0.5)
        {
            PathEllipse(cr, cx, cy + h * 0.62, w * 0.22, h * 0.28);
            SetColor(cr, Rgb(0xFF6F8A));
            cairo_fill(cr);
        }
        return;
    }
    // A positive smile lifts the corners and lowers the middle, a negative one does the reverse,
    // and 0 gives a straight line.
    cairo_move_to(cr, cx - w / 2, cy - fSmile * 1.5);
    cairo_curve_to(cr, cx - w / 4, cy + fSmile * 4, cx + w / 4, cy + fSmile * 4, cx + w / 2,
                   cy - fSmile * 1.5);
    SetColor(cr, Pal::Outline);
    cairo_set_line_width(cr, 1.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Takes the head's centre in pig units and is called after the head's own rotation has been
// restored, so drops and stars stay upright however the head tilts.
void DrawExtras(cairo_t* cr, P head, double r, const SPigPose& pose)
{
    if (pose.bSweat)
    {
        for (int i = 0; i < 2; ++i)
        {
            // The first drop sits high beside the head and the second further out and lower: for r
            // = 18 at (13.5, -9.9) and (18, -0.9) from the centre.
            double x = head.x + r * (0.75 + 0.25 * i);
            double y = head.y - r * (0.55 - 0.5 * i);
            cairo_move_to(cr, x, y - 5);
            cairo_curve_to(cr, x + 4, y, x + 3, y + 4, x, y + 4);
            cairo_curve_to(cr, x - 3, y + 4, x - 4, y, x, y - 5);
            FillStroke(cr, Rgb(0x9ADCFF), Rgb(0x2A6FB0), 1.2);
        }
    }
    if (pose.bStars)
    {
        for (int i = 0; i < 3; ++i)
        {
            // The stars stand a third of a turn apart on a flat ellipse above the head. They share
            // the tail's phase, so advancing fTail circles the stars as well as wagging the tail.
            double a = pose.fTail + i * 2 * M_PI / 3;
            PathStar(cr, head.x + cos(a) * r * 1.1, head.y - r * 1.15 + sin(a) * r * 0.3, 4.5, a);
            FillStroke(cr, Pal::Gold, Pal::Outline, 1.1);
        }
    }
}

// fDir is 1 for a tail curling to the right and -1 for the left. The phase moves the first bend
// and the tip in opposite directions by up to 2 units, while the root stays fixed.
void DrawTail(cairo_t* cr, P base, double fDir, double fPhase)
{
    cairo_move_to(cr, base.x, base.y);
    double w = sin(fPhase) * 2;
    cairo_curve_to(cr, base.x + fDir * 8, base.y - 6 + w, base.x + fDir * 12, base.y + 4,
                   base.x + fDir * 6, base.y + 3);
    cairo_curve_to(cr, base.x + fDir * 2, base.y + 1, base.x + fDir * 6, base.y - 5,
                   base.x + fDir * 11, base.y - 6 - w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Pal::Outline);
    cairo_set_line_width(cr, 5);
    // The path is kept for a second, narrower stroke. Pink of width 2.6 over dark of width 5
    // leaves an outline of 1.2 on each side.
    cairo_stroke_preserve(cr);
    SetColor(cr, Pal::PigPink);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
}

// The ear is built pointing up from its base at the origin, then turned about that base; a
// positive angle tips it to the right. Translating before rotating is what keeps the root in place
// when the ears flap.
void DrawEar(cairo_t* cr, P base, double fAngle, double fSize, SColor skin)
{
    cairo_save(cr);
    cairo_translate(cr, base.x, base.y);
    cairo_rotate(cr, fAngle);
    cairo_move_to(cr, -fSize * 0.55, 0);
    cairo_curve_to(cr, -fSize * 0.5, -fSize * 0.8, -fSize * 0.1, -fSize * 1.15, fSize * 0.15,
                   -fSize * 1.2);
    cairo_curve_to(cr, fSize * 0.45, -fSize * 0.8, fSize * 0.55, -fSize * 0.35, fSize * 0.55, 0);
    cairo_close_path(cr);
    FillStroke(cr, skin, Pal::Outline, kLine);
    cairo_move_to(cr, -fSize * 0.3, -fSize * 0.1);
    cairo_curve_to(cr, -fSize * 0.2, -fSize * 0.7, 0, -fSize * 0.9, fSize * 0.1, -fSize * 0.9);
    cairo_curve_to(cr, fSize * 0.3, -fSize * 0.6, fSize * 0.3, -fSize * 0.3, fSize * 0.3,
                   -fSize * 0.1);
    cairo_close_path(cr);
    SetColor(cr, Pal::Snout);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawHoof(cairo_t* cr, P at, double fAngle)
{
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    // cairo's positive angle swings "down" to the left, just as Seg does, so passing the shin's
    // angle lines the hoof up with the leg.
    cairo_rotate(cr, fAngle);
    // The offset of -1.5 puts the hoof a little ahead of the ankle, on the side the profile faces.
    PathEllipse(cr, -1.5, 0, 5.5, 3.8);
    FillStroke(cr, Pal::Hoof, Pal::Outline, 1.6);
    cairo_restore(cr);
}

void DrawTorso(cairo_t* cr, double cx, double cy, double rx, double ry, SColor skin)
{
    PathEllipse(cr, cx, cy, rx, ry);
    SetColor(cr, skin);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Singlet over the chest, shorts over the hips, a stripe for the team.
    // The three meet without blending, so that the game can repaint each in
    // a player's colours (edges against the outline blend as everywhere).
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The shirt ends at cy + 0.33 ry (-0.72 + 1.05), exactly where the shorts begin. Change one
    // and the other must follow, or skin shows between them. The stripe is painted after the shirt
    // because it lies on top of it.
    cairo_rectangle(cr, cx - rx - 2, cy - ry * 0.72, 2 * rx + 4, ry * 1.05);
    SetColor(cr, Pal::Shirt);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - rx - 2, cy - ry * 0.2, 2 * rx + 4, ry * 0.14);
    SetColor(cr, Pal::Stripe);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - rx - 2, cy + ry * 0.33, 2 * rx + 4, ry);
    SetColor(cr, Pal::Shorts);
    cairo_fill(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    // Soft shade on the far side.
    PathEllipse(cr, cx + rx * 0.55, cy + ry * 0.1, rx * 0.6, ry * 1.1);
    SetColor(cr, Rgb(0x000000), 0.12);
    cairo_fill(cr);
    cairo_restore(cr);
    SetColor(cr, Pal::Outline);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
}

// Joints of the profile in pig units. N is the limb nearer the viewer, F the one behind the body;
// the foot points are ankles, and the hooves reach below them.
struct SSidePoints
{
    P hip, shoulder, neck, head;
    P kneeN, footN, kneeF, footF;
    P elbowN, handN, elbowF, handF;
    double fHeadAngle;
};

// Each joint hangs from the one before, starting at the hip, so moving the hip carries the feet
// along. Legs ignore the lean, while arms and head turn with it. At rest the hip is at -34 and two
// segments of 17 bring the ankles to 0.
SSidePoints SideRig(const SPigPose& pose)
{
    SSidePoints s;
    s.hip = P{pose.fBodyX, -34 + pose.fBodyY};
    s.shoulder = Add(s.hip, Rot(P{-2, -32 * pose.fSquash}, pose.fLean));
    s.neck = Add(s.hip, Rot(P{-3, -38 * pose.fSquash}, pose.fLean));
    s.fHeadAngle = pose.fLean + pose.fHeadTilt;
    s.head = Add(s.neck, Rot(P{-2, -15}, s.fHeadAngle));
    s.kneeN = Seg(s.hip, 17, pose.fThighNear);
    // The knee angle is subtracted, so a positive bend swings the foot backwards; elbows are added
    // below, so a positive bend brings the hand forward.
    s.footN = Seg(s.kneeN, 17, pose.fThighNear - pose.fKneeNear);
    s.kneeF = Seg(s.hip, 17, pose.fThighFar);
    s.footF = Seg(s.kneeF, 17, pose.fThighFar - pose.fKneeFar);
    P shN = Add(s.shoulder, P{-1, 0});
    P shF = Add(s.shoulder, P{4, -1});
    s.elbowN = Seg(shN, kSideUpperArm, pose.fArmNear + pose.fLean);
    s.handN = Seg(s.elbowN, kSideForearm, pose.fArmNear + pose.fLean + pose.fElbowNear);
    s.elbowF = Seg(shF, kSideUpperArm, pose.fArmFar + pose.fLean);
    s.handF = Seg(s.elbowF, kSideForearm, pose.fArmFar + pose.fLean + pose.fElbowFar);
    return s;
}

// Paints in depth order: far arm and leg, tail, torso, near leg, head, near arm. Moving a call
// changes what covers what.
void DrawSide(cairo_t* cr, const SPigPose& pose)
{
    SSidePoints s = SideRig(pose);
    SColor skin = SkinColor(pose, Pal::PigPink);
    SColor skinFar = Shade(skin, 0.86);
    // These shoulder offsets repeat those in SideRig and ReachSide. All three must agree, or the
    // drawn arm starts away from the point its elbow was computed from.
    P shF = Add(s.shoulder, P{4, -1});
    P shN = Add(s.shoulder, P{-1, 0});

    LimbBent(cr, shF.x, shF.y, s.elbowF.x, s.elbowF.y, s.handF.x, s.handF.y, 9.5, 7.5, 6.5, skinFar,
             Pal::Outline, kLine);
    PathEllipse(cr, s.handF.x, s.handF.y, 4.2, 4.2);
    FillStroke(cr, Shade(Pal::Hoof, 1.1), Pal::Outline, 1.5);
    // Only the drawn roots are shifted, +3 here and -2 for the near leg, to set the legs apart;
    // both knees are computed from the unshifted hip.
    LimbBent(cr, s.hip.x + 3, s.hip.y, s.kneeF.x, s.kneeF.y, s.footF.x, s.footF.y, 14, 10.5, 9,
             skinFar, Pal::Outline, kLine);
    DrawHoof(cr, s.footF, pose.fThighFar - pose.fKneeFar);

    P tail = Add(s.hip, Rot(P{21, -14}, pose.fLean));
    DrawTail(cr, tail, 1, pose.fTail);

    cairo_save(cr);
    cairo_translate(cr, s.hip.x, s.hip.y);
    cairo_rotate(cr, -pose.fLean);
    // Width goes with the inverse square root of the squash, so a flattened body bulges: at 0.81
    // the half width is 22 / 0.9 = 24.4 and the half height 20.25. fSquash must be above 0.
    DrawTorso(cr, 0, -17 * pose.fSquash, 22 / sqrt(pose.fSquash), 25 * pose.fSquash, skin);
    cairo_restore(cr);

    LimbBent(cr, s.hip.x - 2, s.hip.y, s.kneeN.x, s.kneeN.y, s.footN.x, s.footN.y, 14.5, 11, 9.5,
             skin, Pal::Outline, kLine);
    DrawHoof(cr, s.footN, pose.fThighNear - pose.fKneeNear);

    // Head.
    cairo_save(cr);
    cairo_translate(cr, s.head.x, s.head.y);
    // From here to the restore, coordinates are relative to the head's centre and turned with it,
    // so face parts need no rotation of their own.
    cairo_rotate(cr, -s.fHeadAngle);
    DrawEar(cr, P{6, -13}, 0.55 + pose.fEarFlap, 11, Shade(skin, 0.9));
    PathEllipse(cr, 0, 0, 18, 17);
    FillStroke(cr, skin, Pal::Outline, kLine);
    PathEllipse(cr, 4, 5, 11, 9);
    SetColor(cr, Rgb(0x000000), 0.06);
    cairo_fill(cr);
    PathEllipse(cr, -4, 7, 5, 3.2);
    SetColor(cr, Rgb(0xFF7A9A), 0.55);
    cairo_fill(cr);
    DrawEar(cr, P{-1, -14}, 0.2 + pose.fEarFlap, 12, skin);
    // Snout: the flat disc at the front with its nostrils.
    cairo_move_to(cr, -12, -5);
    cairo_line_to(cr, -21, -5);
    cairo_line_to(cr, -21, 10);
    cairo_line_to(cr, -12, 10);
    cairo_close_path(cr);
    SetColor(cr, skin);
    cairo_fill(cr);
    cairo_move_to(cr, -12, -5.8);
    cairo_line_to(cr, -21, -5.8);
    cairo_move_to(cr, -12, 10.8);
    cairo_line_to(cr, -21, 10.8);
    SetColor(cr, Pal::Outline);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
    PathEllipse(cr, -22, 2.5, 5, 8.3);
    FillStroke(cr, Pal::Snout, Pal::Outline, kLine);
    PathEllipse(cr, -22.5, -0.5, 1.3, 2.2);
    PathEllipse(cr, -22.5, 5.5, 1.3, 2.2);
    SetColor(cr, Rgb(0x8A3350));
    cairo_fill(cr);
    DrawEye(cr, -13, -6, 3.3, 4.8, pose);
    DrawEye(cr, -4, -6, 4.6, 5.6, pose);
    if (pose.bBrows)
    {
        cairo_move_to(cr, -8, -14);
        cairo_line_to(cr, 0, -12);
        cairo_move_to(cr, -17, -12);
        cairo_line_to(cr, -12, -14);
        SetColor(cr, Pal::Outline);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    // Under the snout and inside the cheek: an open mouth must not stick
    // out past the head's outline.
    DrawMouth(cr, -9, 11.5, 8.5, pose);
    cairo_restore(cr);
    DrawExtras(cr, s.head, 18, pose);

    LimbBent(cr, shN.x, shN.y, s.elbowN.x, s.elbowN.y, s.handN.x, s.handN.y, 10, 8, 7, skin,
             Pal::Outline, kLine);
    PathEllipse(cr, s.handN.x, s.handN.y, 4.5, 4.5);
    FillStroke(cr, Pal::Hoof, Pal::Outline, 1.5);

    // The hand fields are mutable, so this works on a const pose. The values are not scaled or
    // mirrored; props must go through the same transform as the pig.
    pose.fHandNearX = s.handN.x;
    pose.fHandNearY = s.handN.y;
    pose.fHandFarX = s.handF.x;
    pose.fHandFarY = s.handF.y;
}

// Joints for the front and back views. L and R are the viewer's left and right while the pig faces
// the viewer; as the body turns past profile, hips, feet and shoulders swap sides on the screen.
struct SFrontPoints
{
    P hip, body, head;
    P hipL, hipR, kneeL, kneeR, footL, footR;
    P shL, shR, elbowL, elbowR, handL, handR;
    double fTurn;   // the whole body's turn, back views included
    double fDepthR; // how far the right shoulder is towards the viewer (-1 .. 1)
};

// A point on the body's surface at fAngle round it (0 the front middle,
// positive towards the pig's left, the viewer's right) seen at the turn: its
// sideways place (times the radius) and whether it faces the viewer.
double Around(double fAngle, double fTurn, double* pFacing)
{
    if (pFacing)
        *pFacing = cos(fAngle - fTurn);
    // Example: the front middle at a turn of pi/2 gives -1 sideways and a facing of 0, so it lies
    // on the left edge, just between seen and hidden.
    return sin(fAngle - fTurn);
}

SFrontPoints FrontRig(const SPigPose& pose)
{
    SFrontPoints f;
    // A back view is a front view turned by pi, nothing more, so Back with fTurn 0 and Front with
    // fTurn pi give the same rig.
    f.fTurn = pose.fTurn + (pose.eView == EView::Back ? M_PI : 0);
    double c = cos(f.fTurn);
    f.fDepthR = sin(f.fTurn);
    f.hip = P{pose.fBodyX, -34 + pose.fBodyY};
    f.body = Add(f.hip, Rot(P{0, -18 * pose.fSquash}, pose.fLean));
    f.head = Add(f.hip, Rot(P{0, -56 * pose.fSquash}, pose.fLean));
    f.head.x += sin(pose.fHeadTilt) * 4;
    // Turned, the sides come closer together on the screen.
    f.hipL = Add(f.hip, P{-9 * c, 0});
    f.hipR = Add(f.hip, P{9 * c, 0});
    // The feet keep a little apart even in profile.
    double cf = c >= 0 ? std::max(0.3, c) : std::min(-0.3, c);
    // Feet are placed from the origin, not from the hip, so they stay planted while the body sways
    // or crouches. cf keeps the sign of c but never comes nearer to 0 than 0.3, which also gives
    // the knees a definite outward side.
    f.footL = P{-(12 + pose.fSpread) * cf, -pose.fFootLiftL};
    f.footR = P{(12 + pose.fSpread) * cf, -pose.fFootLiftR};
    double fLegL = hypot(f.footL.x - f.hipL.x, f.footL.y - f.hipL.y);
    double fLegR = hypot(f.footR.x - f.hipR.x, f.footR.y - f.hipR.y);
    // Both leg bones are 17 long, so the knee leaves the middle of the hip-foot line by sqrt(17² -
    // (d/2)²). A body lowered by 8 at the default spread gives d of about 26.2 and a bend of about
    // 10.9. From 34 on the leg is drawn straight and stretched, and the test keeps the root from
    // going negative.
    double fBendL = fLegL < 34 ? sqrt(289 - fLegL * fLegL / 4) : 0;
    double fBendR = fLegR < 34 ? sqrt(289 - fLegR * fLegR / 4) : 0;
    // Knees bend outwards.
    double fOut = cf > 0 ? 1 : -1;
    f.kneeL = P{(f.hipL.x + f.footL.x) / 2 - fBendL * fOut, (f.hipL.y + f.footL.y) / 2};
    f.kneeR = P{(f.hipR.x + f.footR.x) / 2 + fBendR * fOut, (f.hipR.y + f.footR.y) / 2};
    // A raised arm lifts its shoulder a little up and in, as real shoulders do,
    // so that the hands get above the head.
    double fShrugL = Shrug(pose.fArmRaiseL), fShrugR = Shrug(pose.fArmRaiseR);
    // At a full raise the shoulder moves 3 units in and 6 up. The shoulder thus depends on the
    // arm's angle, which is why ReachFront has to iterate.
    f.shL =
        Add(f.hip, Rot(P{(-18 + 3 * fShrugL) * c, -32 * pose.fSquash - 6 * fShrugL}, pose.fLean));
    f.shR =
        Add(f.hip, Rot(P{(18 - 3 * fShrugR) * c, -32 * pose.fSquash - 6 * fShrugR}, pose.fLean));
    // Arms raise sideways: angle 0 hangs down, pi/2 points out, pi points up.
    auto arm = [](P sh, double s, double fRaise, double fElbow, P* pElbow, P* pHand)
    {
        *pElbow = P{sh.x + s * kFrontUpperArm * sin(fRaise), sh.y + kFrontUpperArm * cos(fRaise)};
        *pHand = P{pElbow->x + s * kFrontForearm * sin(fRaise + fElbow),
                   pElbow->y + kFrontForearm * cos(fRaise + fElbow)};
    };
    arm(f.shL, -1, pose.fArmRaiseL, pose.fElbowL, &f.elbowL, &f.handL);
    arm(f.shR, 1, pose.fArmRaiseR, pose.fElbowR, &f.elbowR, &f.handR);
    return f;
}

void DrawFrontArm(cairo_t* cr, P sh, P elbow, P hand, SColor skin)
{
    LimbBent(cr, sh.x, sh.y, elbow.x, elbow.y, hand.x, hand.y, 10, 8, 7, skin, Pal::Outline, kLine);
    PathEllipse(cr, hand.x, hand.y, 4.6, 4.6);
    FillStroke(cr, Pal::Hoof, Pal::Outline, 1.5);
}

// The face on the round head, turned: features slide round and narrow, and
// those on the far side are hidden.
void DrawFrontHead(cairo_t* cr, const SPigPose& pose, double fTurn, SColor skin)
{
    // Ears sit 0.75 radians either side of the front middle and are drawn before the head, which
    // covers their roots.
    double fEarL = Around(-0.75, fTurn, nullptr), fEarR = Around(0.75, fTurn, nullptr);
    DrawEar(cr, P{fEarL * 16, -12}, -0.55 - pose.fEarFlap, 12, skin);
    DrawEar(cr, P{fEarR * 16, -12}, 0.55 + pose.fEarFlap, 12, skin);
    PathEllipse(cr, 0, 0, 20, 18);
    FillStroke(cr, skin, Pal::Outline, kLine);
    double fFront;
    double fMid = Around(0, fTurn, &fFront);
    if (fFront < -0.35)
        return; // the back of the head; in profile the snout still shows
    // Runs from 1 facing the viewer to about 0.12 at the cut-off above. It must stay above 0,
    // because it is used as a cairo scale below and a zero scale makes the matrix unusable.
    double fNarrow = 0.35 + 0.65 * fFront;
    for (int k = -1; k <= 1; k += 2)
    {
        double fSeen;
        double x = Around(k * 0.62, fTurn, &fSeen) * 19;
        if (fSeen > 0.1)
        {
            PathEllipse(cr, x, 6, 4.5 * fSeen, 3);
            SetColor(cr, Rgb(0xFF7A9A), 0.55);
            cairo_fill(cr);
        }
    }
    for (int k = -1; k <= 1; k += 2)
    {
        double fSeen;
        double x = Around(k * 0.38, fTurn, &fSeen) * 19.5;
        // Eyes are tested one by one, so a turned head loses the far eye first. At a turn of pi/2
        // the left one has a facing of about -0.37 and is skipped, while the right one has 0.37
        // and is drawn, narrowed.
        if (fSeen > 0.15)
        {
            cairo_save(cr);
            cairo_translate(cr, x, 0);
            cairo_scale(cr, 0.3 + 0.7 * fSeen, 1);
            DrawEye(cr, 0, -5, 4.6, 5.8, pose);
            if (pose.bBrows)
            {
                cairo_move_to(cr, k * 4.5, -13);
                cairo_line_to(cr, -k * 3.5, -11);
                SetColor(cr, Pal::Outline);
                cairo_set_line_width(cr, 1.8);
                cairo_stroke(cr);
            }
            cairo_restore(cr);
        }
    }
    // The snout stands out from the face: turned, it sticks out past the
    // head's edge.
    double sx = fMid * 24;
    // Within about 14 degrees of the front the disc alone is enough; beyond that the sides of the
    // snout are needed to join it to the face.
    if (fFront < 0.97)
    {
        cairo_move_to(cr, fMid * 12, -2);
        cairo_line_to(cr, sx, -2);
        cairo_line_to(cr, sx, 11);
        cairo_line_to(cr, fMid * 12, 11);
        cairo_close_path(cr);
        SetColor(cr, skin);
        cairo_fill(cr);
        cairo_move_to(cr, fMid * 14, -2.8);
        cairo_line_to(cr, sx, -2.8);
        cairo_move_to(cr, fMid * 14, 11.8);
        cairo_line_to(cr, sx, 11.8);
        SetColor(cr, Pal::Outline);
        cairo_set_line_width(cr, kLine);
        cairo_stroke(cr);
    }
    // The minimum of 0.4 keeps the disc 3.6 units in half width even in profile, where sx is 24
    // and it therefore stands clear of the head's radius of 20.
    double rx = 9 * std::max(0.4, fFront);
    PathEllipse(cr, sx, 4.5, rx, 6.5);
    FillStroke(cr, Pal::Snout, Pal::Outline, kLine);
    PathEllipse(cr, sx - 3.2 * fNarrow, 4.5, 1.5 * fNarrow, 2.4);
    PathEllipse(cr, sx + 3.2 * fNarrow, 4.5, 1.5 * fNarrow, 2.4);
    SetColor(cr, Rgb(0x8A3350));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, fMid * 17, 0);
    cairo_scale(cr, fNarrow, 1);
    DrawMouth(cr, 0, 13, 10, pose);
    cairo_restore(cr);
}

void DrawFront(cairo_t* cr, const SPigPose& pose)
{
    SFrontPoints f = FrontRig(pose);
    SColor skin = SkinColor(pose, Pal::PigPink);
    double c = cos(f.fTurn);
    // The arm on the far side of a turned body goes behind it.
    bool bBehindL = pose.bArmsBehind || f.fDepthR > 0.35;
    // The threshold of 0.35 is reached at a turn of about 20 degrees. An arm behind the body is
    // drawn before the torso and darkened; the others come after it.
    bool bBehindR = pose.bArmsBehind || f.fDepthR < -0.35;

    if (bBehindL)
        DrawFrontArm(cr, f.shL, f.elbowL, f.handL, Shade(skin, 0.86));
    if (bBehindR)
        DrawFrontArm(cr, f.shR, f.elbowR, f.handR, Shade(skin, 0.86));
    LimbBent(cr, f.hipL.x, f.hipL.y, f.kneeL.x, f.kneeL.y, f.footL.x, f.footL.y, 14.5, 11, 9.5,
             skin, Pal::Outline, kLine);
    LimbBent(cr, f.hipR.x, f.hipR.y, f.kneeR.x, f.kneeR.y, f.footR.x, f.footR.y, 14.5, 11, 9.5,
             skin, Pal::Outline, kLine);
    DrawHoof(cr, Add(f.footL, P{-1, 0}), 0);
    DrawHoof(cr, Add(f.footR, P{2, 0}), 0);

    double fBack;
    double fTailX = Around(M_PI, f.fTurn, &fBack);
    cairo_save(cr);
    cairo_translate(cr, f.hip.x, f.hip.y);
    cairo_rotate(cr, -pose.fLean);
    DrawTorso(cr, 0, -18 * pose.fSquash, 24 * (0.8 + 0.2 * fabs(c)) / sqrt(pose.fSquash),
              26 * pose.fSquash, skin);
    cairo_restore(cr);
    // The tail sits at the middle of the back, so it shows only once the back clearly faces the
    // viewer, and it is drawn over the torso for that reason.
    if (fBack > 0.2)
        DrawTail(cr, Add(f.hip, P{fTailX * 20 - 4, -6}), fTailX < -0.3 ? -1 : 1, pose.fTail);

    if (!bBehindL)
        DrawFrontArm(cr, f.shL, f.elbowL, f.handL, skin);
    if (!bBehindR)
        DrawFrontArm(cr, f.shR, f.elbowR, f.handR, skin);

    cairo_save(cr);
    cairo_translate(cr, f.head.x, f.head.y);
    cairo_rotate(cr, -(pose.fLean + pose.fHeadTilt));
    DrawFrontHead(cr, pose, f.fTurn, skin);
    cairo_restore(cr);
    DrawExtras(cr, f.head, 19, pose);

    // The near and far fields are reused here: near holds the L hand and far the R hand, whichever
    // way the body is turned.
    pose.fHandNearX = f.handL.x;
    pose.fHandNearY = f.handL.y;
    pose.fHandFarX = f.handR.x;
    pose.fHandFarY = f.handR.y;
}
// A two-bone limb (lengths a and b) reaching a point d away: the angle between
// the line to the point and the first bone; a point out of reach gets the
// limb stretched (or folded) as far as it goes.
double RootBend(double d, double a, double b)
{
    // The clamp keeps the triangle solvable and d above 0, so the division below is defined even
    // for a target on the shoulder itself. With bones 23 and 22 and d = 30, the cosine is 945 /
    // 1380 and the angle about 0.82.
    d = std::max(std::min(d, a + b - 0.01), fabs(a - b) + 0.01);
    return acos(std::max(-1.0, std::min(1.0, (a * a + d * d - b * b) / (2 * a * d))));
}

// Brings an angle into -pi to pi. The difference of two directions can be off by a full turn, say
// -3.0 - 3.0 = -6.0, which becomes about 0.28; without this LerpPose would swing the forearm the
// long way round.
double Wrap(double fAngle)
{
    while (fAngle > M_PI)
        fAngle -= 2 * M_PI;
    while (fAngle < -M_PI)
        fAngle += 2 * M_PI;
    return fAngle;
}
} // namespace

// Overwrites only the chosen arm's raise and elbow. Body offset, lean, squash and turn must be set
// beforehand, since the shoulder is computed from them and a later change moves the hand off its
// target.
void ReachFront(SPigPose* pPose, bool bRight, double x, double y, bool bElbowDown)
{
    double& fRaise = bRight ? pPose->fArmRaiseR : pPose->fArmRaiseL;
    double& fElbow = bRight ? pPose->fElbowR : pPose->fElbowL;
    double s = bRight ? 1 : -1;
    const double a = kFrontUpperArm, b = kFrontForearm;
    fRaise = bElbowDown ? 0.3 : 1.5; // start from the side the elbow goes to
    // The shoulder moves with the raise, so a few rounds settle it.
    for (int nRound = 0; nRound < 4; ++nRound)
    {
        // fRaise refers into the pose, so each round sees the shoulder lifted by the previous
        // round's raise. Both starting values are below pi/2, so the first round uses an unlifted
        // shoulder and the arm's earlier angle has no influence.
        SFrontPoints f = FrontRig(*pPose);
        P sh = bRight ? f.shR : f.shL;
        double vx = x - sh.x, vy = y - sh.y;
        // Multiplying by s mirrors the left arm, so both arms are solved in the rig's own measure:
        // 0 down, positive outwards.
        double fToHand = atan2(s * vx, vy);
        double fBend = RootBend(hypot(vx, vy), a, b);
        // Of the two ways to bend, the one with the elbow further out from
        // the body (its outward offset is a sin(raise)) or lower down.
        double f0 = fToHand - fBend, f1 = fToHand + fBend;
        bool bFirst = bElbowDown ? cos(f0) > cos(f1) : sin(f0) > sin(f1);
        fRaise = bFirst ? f0 : f1;
        P elbow{sh.x + s * a * sin(fRaise), sh.y + a * cos(fRaise)};
        double ex = x - elbow.x, ey = y - elbow.y;
        // The forearm is aimed from the solved elbow at the real target, so an arm that cannot
        // reach still points towards it.
        fElbow = Wrap(atan2(s * ex, ey) - fRaise);
    }
}

// One pass is enough here, because the side view's shoulder does not depend on the arm angles. As
// with ReachFront, set lean and squash first.
void ReachSide(SPigPose* pPose, bool bNear, double dx, double dy, bool bElbowDown)
{
    SSidePoints sp = SideRig(*pPose);
    P sh = Add(sp.shoulder, bNear ? P{-1, 0} : P{4, -1});
    // The target is given in the body's frame, so it is turned by the lean to compare with joint
    // positions. SideRig adds the lean to the arm angle, which is why it is subtracted again when
    // the result is stored.
    P v = Rot(P{dx, dy}, pPose->fLean);
    const double a = kSideUpperArm, b = kSideForearm;
    double fToHand = atan2(-v.x, v.y);
    double fBend = RootBend(hypot(v.x, v.y), a, b);
    double f0 = fToHand - fBend, f1 = fToHand + fBend;
    // Elbow lower down, or further back (the pig faces left).
    bool bFirst = bElbowDown ? cos(f0) > cos(f1) : sin(f0) < sin(f1);
    double fUpper = bFirst ? f0 : f1;
    P elbow = Seg(sh, a, fUpper);
    P hand = Add(sh, v);
    double fLower = atan2(-(hand.x - elbow.x), hand.y - elbow.y);
    double fElbow = Wrap(fLower - fUpper);
    (bNear ? pPose->fArmNear : pPose->fArmFar) = fUpper - pPose->fLean;
    (bNear ? pPose->fElbowNear : pPose->fElbowFar) = fElbow;
}

// Fills the same fields with the same values as DrawPig would, so a prop can be drawn before the
// pig. Call it again after any change to the pose.
void ComputePigHands(const SPigPose& pose)
{
    if (pose.eView == EView::Side)
    {
        SSidePoints s = SideRig(pose);
        pose.fHandNearX = s.handN.x;
        pose.fHandNearY = s.handN.y;
        pose.fHandFarX = s.handF.x;
        pose.fHandFarY = s.handF.y;
        return;
    }
    SFrontPoints f = FrontRig(pose);
    pose.fHandNearX = f.handL.x;
    pose.fHandNearY = f.handL.y;
    pose.fHandFarX = f.handR.x;
    pose.fHandFarY = f.handR.y;
}

void DrawPig(cairo_t* cr, const SPigPose& pose, double x, double y, double fScale, bool bMirror)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The negative x scale mirrors about the feet point, and line widths scale along. fScale must
    // not be 0, since cairo then puts the context into an error state that stops later drawing
    // too.
    cairo_scale(cr, bMirror ? -fScale : fScale, fScale);
    if (pose.eView == EView::Side)
        DrawSide(cr, pose);
    else
        DrawFront(cr, pose);
    cairo_restore(cr);
}

void DrawShadow(cairo_t* cr, double x, double y, double fScale, double fHeight)
{
    // At a height of 60 the factor is 0.5, giving an ellipse of 15 by 4 instead of 30 by 8 at
    // scale 1. The height must stay above -60.
    double f = 1.0 / (1.0 + fHeight / 60.0);
    PathEllipse(cr, x, y, 30 * fScale * f, 8 * fScale * f);
    SetColor(cr, Rgb(0x7A2A1C));
    cairo_fill(cr);
}

SPigPose LerpPose(const SPigPose& a, const SPigPose& b, double t)
{
    // The view, the flags and the stored hand positions come from this copy, with b taken from t =
    // 0.5 on. The hands are therefore not those of the blended pose until ComputePigHands or
    // DrawPig runs. A new numeric pose field needs its own line below, or it will jump at the
    // halfway point.
    SPigPose p = t < 0.5 ? a : b;
    // t is not clamped, so values outside 0 to 1 extrapolate. Angles are blended as plain numbers:
    // going from 3.0 to -3.0 passes through 0, not through pi.
    auto L = [t](double x, double y) { return x + (y - x) * t; };
    p.fBodyX = L(a.fBodyX, b.fBodyX);
    p.fBodyY = L(a.fBodyY, b.fBodyY);
    p.fLean = L(a.fLean, b.fLean);
    p.fHeadTilt = L(a.fHeadTilt, b.fHeadTilt);
    p.fSquash = L(a.fSquash, b.fSquash);
    p.fThighNear = L(a.fThighNear, b.fThighNear);
    p.fKneeNear = L(a.fKneeNear, b.fKneeNear);
    p.fThighFar = L(a.fThighFar, b.fThighFar);
    p.fKneeFar = L(a.fKneeFar, b.fKneeFar);
    p.fArmNear = L(a.fArmNear, b.fArmNear);
    p.fElbowNear = L(a.fElbowNear, b.fElbowNear);
    p.fArmFar = L(a.fArmFar, b.fArmFar);
    p.fElbowFar = L(a.fElbowFar, b.fElbowFar);
    p.fFootLiftL = L(a.fFootLiftL, b.fFootLiftL);
    p.fFootLiftR = L(a.fFootLiftR, b.fFootLiftR);
    p.fSpread = L(a.fSpread, b.fSpread);
    p.fTurn = L(a.fTurn, b.fTurn);
    p.fArmRaiseL = L(a.fArmRaiseL, b.fArmRaiseL);
    p.fArmRaiseR = L(a.fArmRaiseR, b.fArmRaiseR);
    p.fElbowL = L(a.fElbowL, b.fElbowL);
    p.fElbowR = L(a.fElbowR, b.fElbowR);
    p.fEyesOpen = L(a.fEyesOpen, b.fEyesOpen);
    p.fLookX = L(a.fLookX, b.fLookX);
    p.fLookY = L(a.fLookY, b.fLookY);
    p.fSmile = L(a.fSmile, b.fSmile);
    p.fMouthOpen = L(a.fMouthOpen, b.fMouthOpen);
    p.fStrain = L(a.fStrain, b.fStrain);
    p.fEarFlap = L(a.fEarFlap, b.fEarFlap);
    p.fTail = L(a.fTail, b.fTail);
    return p;
}

// Uses the side rig whatever eView says. The legs hang from the hip, so a change of fBodyY shifts
// the result by the same amount.
double PigFootDrop(const SPigPose& pose)
{
    SSidePoints s = SideRig(pose);
    double y = s.footN.y > s.footF.y ? s.footN.y : s.footF.y;
    return y + 3.5; // the hoof's own depth below the ankle
}

// Reads the centre from the rig that DrawPig uses for the same view, so an overlay lands on the
// drawn head. Both pointers are written without a check and must be valid.
void PigHeadCentre(const SPigPose& pose, double* pX, double* pY)
{
    if (pose.eView == EView::Side)
    {
        SSidePoints s = SideRig(pose);
        *pX = s.head.x;
        *pY = s.head.y;
        return;
    }
    SFrontPoints f = FrontRig(pose);
    *pX = f.head.x;
    *pY = f.head.y;
}
