#pragma once

#include "Paint.h"

#include <cairo.h>

// The one pig of the game, drawn from a rig. A pose says where every part is;
// every animation of every event is a sequence of poses, so the same character
// appears everywhere. Units are pixels at scale 1, with the origin on the
// ground between the feet and y growing downwards; the pig stands about 100
// units tall.
enum class EView
{
    Side,  // in profile, facing left: the running events
    Front, // facing the viewer: the scenes of the rope, the weights and the hammer
    Back   // seen from behind, for the turns of the hammer spin
};

struct SPigPose
{
    EView eView = EView::Side;
    double fBodyX = 0, fBodyY = 0; // offset of the hip from its rest place
    double fLean = 0;              // body rotation, radians; positive leans forward
    double fHeadTilt = 0;          // head rotation relative to the body
    double fSquash = 1;            // vertical body scale (breathing, landing)

    // Side view: angles from straight down, positive forward (to the left).
    double fThighNear = 0, fKneeNear = 0, fThighFar = 0, fKneeFar = 0;
    double fArmNear = 0, fElbowNear = 0, fArmFar = 0, fElbowFar = 0;

    // Front view: each foot's lift and sideways spread, each arm's raise
    // (0 down, pi straight up) and elbow bend.
    double fFootLiftL = 0, fFootLiftR = 0, fSpread = 0;
    double fArmRaiseL = 0.3, fArmRaiseR = 0.3, fElbowL = 0, fElbowR = 0;
    // Front and back views turned round the body's upright axis (radians;
    // positive turns the face towards the viewer's left, pi/2 is a profile
    // drawn on the front rig, pi the back).
    double fTurn = 0;
    bool bArmsBehind = false; // both arms reach away from the viewer, behind the body

    // Face.
    double fEyesOpen = 1;          // 0 closed .. 1 open
    double fLookX = 0, fLookY = 0; // pupils, -1 .. 1
    double fSmile = 0.6;           // -1 sad .. 1 happy
    double fMouthOpen = 0;         // 0 .. 1
    double fStrain = 0;            // red face 0 .. 1
    bool bSweat = false;
    bool bTongue = false;
    bool bStars = false; // dizzy stars after a fall
    bool bBrows = false; // worried brows
    double fEarFlap = 0; // ears, radians
    double fTail = 0;    // tail wiggle phase

    // Where the hands ended up, in pig units relative to the origin (filled by
    // DrawPig for props that the hands hold).
    mutable double fHandNearX = 0, fHandNearY = 0, fHandFarX = 0, fHandFarY = 0;
};

// Draws the pig with its feet point at (x, y); fScale 1 is about 100 pixels
// tall. bMirror draws a side view facing right.
void DrawPig(cairo_t* cr, const SPigPose& pose, double x, double y, double fScale,
             bool bMirror = false);

// Sets a front view's arm (the pig's left arm is on the viewer's left) so
// that its hand reaches (x, y) in pig units, the elbow bending outwards (or
// downwards); a point out of reach gets the arm stretched towards it.
void ReachFront(SPigPose* pPose, bool bRight, double x, double y, bool bElbowDown = false);

// The same for a side view's near or far arm; the hand goes to (dx, dy)
// from the shoulder, in the body's own frame (turned with its lean).
void ReachSide(SPigPose* pPose, bool bNear, double dx, double dy, bool bElbowDown = true);

// Only the hand positions of a pose, without drawing (for props that go
// behind the pig).
void ComputePigHands(const SPigPose& pose);

// The round shadow under a figure, flattened as the figure rises.
void DrawShadow(cairo_t* cr, double x, double y, double fScale, double fHeight);

// A pose between two poses (t 0 gives a, 1 gives b); flags come from the
// nearer pose.
SPigPose LerpPose(const SPigPose& a, const SPigPose& b, double t);

// How far below the origin the lower foot of a side view reaches (0 when it
// stands on the ground); used to keep running feet on the track.
double PigFootDrop(const SPigPose& pose);

// Where the head centre of a pose lies, in pig units (for blink overlays).
void PigHeadCentre(const SPigPose& pose, double* pX, double* pY);
