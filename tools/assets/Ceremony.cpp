// The champion's ceremony: the podium, the pigs on its steps (one picture
// each, so that the game can dress each in its player's colours), the
// one-player champion with the trophy, confetti, the medals shown beside the
// results, and the fanfare. Every picture keeps its own screen position: the
// podium stands in the lower middle of the screen, its steps' tops at
// y 400 (first), 440 (second) and 460 (third), their fronts down to y 560:
// the place's number at the top, and below it room for the game to write
// the name and the total of the pig on the step.
#include "Generators.h"
#include "Paint.h"
#include "Pig.h"
#include "Random.h"
#include "Screens.h"
#include "SpriteSheet.h"
#include "Synth.h"
#include "Vorbis.h"
#include "Writer.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{
const std::string kUI = "Data/Surfaces/UI/";

// The steps: centre x, top y, width; first, second, third.
const double kStepX[3] = {400, 268, 532};
const double kStepTop[3] = {400, 440, 460};
const double kStepW = 132, kStepBottom = 560;
// In each pair the first colour fills the disc and the second draws the ring inside it.
const int kMedalColours[3][2] = {{0xFFC93C, 0xB8860B}, {0xD8DEE6, 0x8A96A3}, {0xE0955A, 0x8B5A2B}};

void DrawTrophy(cairo_t* cr, double x, double y, double s)
{
    // A gold cup on a stand, (x, y) the middle of its foot.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    PathRoundRect(cr, -16, -10, 32, 10, 3);
    FillStroke(cr, Rgb(0x8D5A34), Pal::Outline, 2);
    cairo_move_to(cr, -6, -10);
    cairo_line_to(cr, -4, -24);
    cairo_line_to(cr, 4, -24);
    cairo_line_to(cr, 6, -10);
    cairo_close_path(cr);
    FillStroke(cr, Pal::Gold, Pal::Outline, 2);
    // Both handles go in before the bowl, which then covers their inner parts. Each is a ring
    // stroked twice, 7 wide in the outline colour and 3.5 in gold, which leaves a dark edge of
    // 1.75 on either side.
    for (int k = -1; k <= 1; k += 2)
    {
        // cairo_arc adds a line from the current point when there is one, and a new sub-path
        // prevents that. The second arc needs none, because cairo_stroke has emptied the path.
        cairo_new_sub_path(cr);
        cairo_arc(cr, k * 18, -42, 8, 0, 2 * M_PI);
        SetColor(cr, Pal::Outline);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        cairo_arc(cr, k * 18, -42, 8, 0, 2 * M_PI);
        SetColor(cr, Pal::Gold);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, -20, -56);
    cairo_line_to(cr, 20, -56);
    cairo_curve_to(cr, 20, -34, 12, -24, 0, -24);
    cairo_curve_to(cr, -12, -24, -20, -34, -20, -56);
    cairo_close_path(cr);
    FillStroke(cr, Pal::Gold, Pal::Outline, 2.5);
    PathEllipse(cr, -8, -46, 4, 7);
    SetColor(cr, Rgb(0xFFF3B0));
    cairo_fill(cr);
    PathStar(cr, 4, -40, 6, 0);
    SetColor(cr, Rgb(0xE8A000));
    cairo_fill(cr);
    cairo_restore(cr);
}

void Podium(cairo_t* cr)
{
    static const int kColours[3] = {0xFFD23F, 0xC8D3DE, 0xE7A06A};
    static const char* kNumbers[3] = {"1", "2", "3"};
    for (int i = 0; i < 3; ++i)
    {
        double x = kStepX[i] - kStepW / 2, y = kStepTop[i];
        cairo_rectangle(cr, x, y, kStepW, kStepBottom - y);
        FillStroke(cr, Rgb(kColours[i]), Pal::Outline, 3.5);
        cairo_rectangle(cr, x + 4, y + 4, kStepW - 8, 8);
        SetColor(cr, Rgb(0xFFFFFF), 0.45);
        cairo_fill(cr);
        DrawLettering(cr, kNumbers[i], kStepX[i], y + 38, 34, 0xFFFFFF, 0x3A1A22, 3);
    }
}

// A pig standing on step nPlace: first cheers with both arms, second waves,
// third claps; nFrame moves them a little.
SPigPose PlacePose(int nPlace, int nFrame)
{
    SPigPose p;
    p.eView = EView::Front;
    p.fSmile = 1;
    p.fMouthOpen = nPlace == 0 ? 0.5 : 0.3;
    // w is 0 in frame 0 and 1 in any other, so the terms multiplied by it are the whole movement
    // between the two pictures.
    double w = nFrame ? 1 : 0;
    if (nPlace == 0)
    {
        // The hands mirror each other and rise outwards, the left one of the picture going from
        // (-26, -116) to (-29, -120).
        ReachFront(&p, false, -26 - 3 * w, -116 - 4 * w);
        ReachFront(&p, true, 26 + 3 * w, -116 - 4 * w);
        p.fEarFlap = 0.3 * w;
    }
    else if (nPlace == 1)
    {
        // Only this arm is set; the other keeps the default of SPigPose.
        p.fArmRaiseR = 2.4 + 0.35 * w;
        p.fElbowR = 0.5;
    }
    else
    {
        // The hands are 8 apart in frame 0 and 2 apart in frame 1, which reads as clapping when
        // the frames alternate.
        ReachFront(&p, false, -4 + 3 * w, -60, true);
        ReachFront(&p, true, 4 - 3 * w, -60, true);
    }
    p.fLookY = nPlace == 0 ? -0.3 : 0;
    return p;
}

int WritePlaces(CWriter& w)
{
    int bOk = 1;
    for (int i = 0; i < 3; ++i)
    {
        auto pSheet =
            std::make_unique<CSpriteSheet>(kUI + "AWARD_Place" + std::to_string(i + 1) + ".spr", 4);
        for (int f = 0; f < 2; ++f)
            // The canvas reaches below the step's top so that no hoof is cut.
            pSheet->AddScreen((int)kStepX[i] - 90, (int)kStepTop[i] - 160, 180, 176,
                              [i, f](cairo_t* cr)
                              { DrawPig(cr, PlacePose(i, f), 90, 160 - 4 * f * (i == 0), 1.15); });
        bOk &= WriteSprite(w, std::move(pSheet));
    }
    // The one-player champion on the top step with the trophy raised high.
    auto pChampion = std::make_unique<CSpriteSheet>(kUI + "AWARD_Champion.spr", 4);
    for (int f = 0; f < 2; ++f)
        // Room above the raised trophy for its sparkle lines.
        pChampion->AddScreen((int)kStepX[0] - 100, (int)kStepTop[0] - 260, 200, 272,
                             [f](cairo_t* cr)
                             {
                                 SPigPose p;
                                 p.eView = EView::Front;
                                 p.fSmile = 1;
                                 p.fMouthOpen = 0.6;
                                 p.fLookY = -0.4;
                                 ReachFront(&p, false, -10, -120 - 6 * f);
                                 ReachFront(&p, true, 10, -120 - 6 * f);
                                 p.fEarFlap = 0.3 * f;
                                 double s = 1.15, x = 100, y = 260 - 5 * f;
                                 DrawPig(cr, p, x, y, s);
                                 DrawTrophy(cr, x, y - 118 * s - 6 * f, 1.2);
                                 for (int k = 0; k < 4; ++k)
                                 {
                                     double a = -M_PI / 2 + (k - 1.5) * 0.45;
                                     Line(cr, x + 70 * cos(a), y - 205 + 55 * sin(a) + 40,
                                          x + 86 * cos(a), y - 205 + 68 * sin(a) + 40, Pal::Gold,
                                          4);
                                 }
                             });
    bOk &= WriteSprite(w, std::move(pChampion));
    auto pPodium = std::make_unique<CSpriteSheet>(kUI + "AWARD_Podium.spr", 1);
    pPodium->AddScreen(190, 390, 420, 174,
                       [](cairo_t* cr)
                       {
                           cairo_translate(cr, -190, -390);
                           Podium(cr);
                       });
    bOk &= WriteSprite(w, std::move(pPodium));
    return bOk;
}

// Confetti over the whole screen: every piece falls a whole number of screen
// heights in the loop's twelve frames, so the loop has no jump.
int WriteConfetti(CWriter& w)
{
    static const int kColours[] = {0xE53935, 0xFDD835, 0x1E88E5, 0x43A047, 0xFF5FA0, 0xFB8C00};
    const int nFrames = 12, nPieces = 90;
    auto pSheet = std::make_unique<CSpriteSheet>(kUI + "AWARD_Confetti.spr", 12);
    for (int f = 0; f < nFrames; ++f)
    {
        pSheet->AddWhole(0, 0, 800, 600,
                         [f, nFrames](cairo_t* cr)
                         {
                             // The seed is the same in every frame, so piece i gets the same
                             // start, speed, sway and colour each time and only t moves it. An
                             // added or reordered draw from rnd changes the whole pattern.
                             CRandom rnd(91);
                             for (int i = 0; i < nPieces; ++i)
                             {
                                 double x0 = rnd.Range(0, 800), y0 = rnd.Range(0, 600);
                                 int nSpeed = 1 + rnd.Int(2);
                                 double fSway = rnd.Range(6, 18), fPhase = rnd.Range(0, 2 * M_PI);
                                 int nColour = kColours[rnd.Int(6)];
                                 // t runs from 0 to 11/12 and never reaches 1, since that picture
                                 // would repeat frame 0.
                                 double t = (double)f / nFrames;
                                 // The wrap brings a piece back in at the top: from y0 500 at
                                 // speed 1, frame 3 gives 500 + 150 = 650, which becomes 50.
                                 double y = fmod(y0 + 600.0 * nSpeed * t, 600.0);
                                 // The sway makes one full wave per loop and the turn below makes
                                 // nSpeed of them, so both also end where they began.
                                 double x = x0 + fSway * sin(2 * M_PI * t + fPhase);
                                 double fTurn = cos(2 * M_PI * nSpeed * t + fPhase);
                                 cairo_save(cr);
                                 cairo_translate(cr, x, y);
                                 cairo_rotate(cr, fPhase);
                                 // The height follows the turn from 7.2 down to 1.2, so a piece
                                 // seen edge-on is still a thin strip instead of vanishing.
                                 cairo_rectangle(cr, -5, -3 * fabs(fTurn) - 0.6, 10,
                                                 6 * fabs(fTurn) + 1.2);
                                 SetColor(cr, Rgb(nColour));
                                 cairo_fill(cr);
                                 cairo_restore(cr);
                             }
                         });
    }
    return WriteSprite(w, std::move(pSheet));
}

// Gold, silver and bronze, 24 x 30 (a row of text high), drawn where the
// game places them.
int WriteMedals(CWriter& w)
{
    auto pSheet = std::make_unique<CSpriteSheet>(kUI + "Medals.spr", 1);
    for (int m = 0; m < 3; ++m)
    {
        pSheet->AddWhole(0, 0, 24, 30,
                         [m](cairo_t* cr)
                         {
                             cairo_scale(cr, 0.6, 30.0 / 52);
                             static const int kRibbons[3] = {0x1E88E5, 0xE53935, 0x43A047};
                             cairo_move_to(cr, 8, 2);
                             cairo_line_to(cr, 18, 24);
                             cairo_line_to(cr, 22, 24);
                             cairo_line_to(cr, 32, 2);
                             cairo_line_to(cr, 24, 2);
                             cairo_line_to(cr, 20, 14);
                             cairo_line_to(cr, 16, 2);
                             cairo_close_path(cr);
                             FillStroke(cr, Rgb(kRibbons[m]), Pal::Outline, 1.5);
                             PathEllipse(cr, 20, 34, 15, 15);
                             FillStroke(cr, Rgb(kMedalColours[m][0]), Pal::Outline, 2);
                             PathEllipse(cr, 20, 34, 10, 10);
                             SetColor(cr, Rgb(kMedalColours[m][1]));
                             cairo_set_line_width(cr, 1.5);
                             cairo_stroke(cr);
                             static const char* kNumbers[3] = {"1", "2", "3"};
                             DrawLettering(cr, kNumbers[m], 20, 40, 14, 0xFFFFFF, 0x3A1A22, 1.5);
                         });
    }
    return WriteSprite(w, std::move(pSheet));
}

// The fanfare: a brassy call (three quick notes and a long one on a chord),
// answered once, over a drum roll; about three seconds.
int WriteFanfare(CWriter& w)
{
    // The latest sound, the cymbal, ends at 1.4 + 1.6 = 3.0 seconds, which leaves a little silence
    // before the end.
    CStereo out = StereoSilence(3.4);
    auto brass = [](int nMidi, double fLen)
    {
        // Equal temperament from note 69 at 440 Hz: note 72 gives 440 * 2^(3/12), about 523 Hz.
        double f = 440.0 * pow(2.0, (nMidi - 69) / 12.0);
        // The wave is 0.15 seconds longer than the note, so that the release of 0.12 has room
        // after the held part.
        CWave t = Tone(fLen + 0.15, f, f, 3);
        // A second tone 0.3 percent sharp beats slowly against the first, about 1.3 times a second
        // at 440 Hz, and thickens the sound.
        CWave t2 = Tone(fLen + 0.15, f * 1.003, f * 1.003, 3);
        MixInto(t, t2, 0, 0.7);
        // Running the filter twice cuts the harsh upper harmonics more steeply than one pass
        // would.
        LowPass(t, 2600);
        LowPass(t, 2600);
        EnvASR(t, 0.025, 0.12);
        return t;
    };
    struct SNote
    {
        int nMidi;
        double fAt, fLen;
    };
    // The last note starts at 1.4, and the chord, the cymbal and the boom are mixed in at that
    // same moment; move them together. With notes 64, 67 and 76 it makes a C major chord.
    static const SNote kCall[] = {{67, 0.0, 0.12},  {67, 0.15, 0.12}, {67, 0.3, 0.12},
                                  {72, 0.45, 0.55}, {69, 1.05, 0.14}, {71, 1.22, 0.14},
                                  {72, 1.4, 1.3}};
    for (const SNote& n : kCall)
        MixPanned(out, brass(n.nMidi, n.fLen), n.fAt, 0.5, -0.15, false);
    // The last note held as a full chord.
    for (int nMidi : {64, 67, 76})
        MixPanned(out, brass(nMidi, 1.3), 1.4, 0.3, nMidi == 76 ? 0.4 : -0.4, false);
    // One generator feeds the drum roll and then the cymbal, so a change in the number of hits
    // also changes the cymbal's noise.
    CRandom rnd(92);
    // The hits are 0.05 seconds apart and swell from 0.15 to about 0.34. The last comes at 1.35,
    // right before the chord.
    for (int i = 0; i < 28; ++i)
    {
        CWave hit = Noise(0.06, rnd);
        BandPass(hit, 1800, 0.9);
        EnvAD(hit, 0.001, 0.02);
        MixPanned(out, hit, 0.05 * i, 0.15 + 0.2 * i / 28.0, 0.3, false);
    }
    CWave cymbal = Noise(1.6, rnd);
    HighPass(cymbal, 5000);
    EnvAD(cymbal, 0.002, 0.45);
    MixPanned(out, cymbal, 1.4, 0.35, 0.35, false);
    // The pitch falls an octave, from 90 to 45 Hz, as a struck drum's does.
    CWave boom = Tone(0.6, 90, 45, 0);
    EnvAD(boom, 0.003, 0.2);
    FadeEnds(boom, 0, 0.05);
    MixPanned(out, boom, 1.4, 0.8, 0, false);
    // Both channels get the same fades, which keeps the balance between them.
    FadeEnds(out.l, 0.002, 0.3);
    FadeEnds(out.r, 0.002, 0.3);
    // It plays over the menu tune (peak 0.4): together below -1 dBFS.
    return WriteSound(w, "Data/Sounds/UI/UI_Fanfare.ogg", {std::move(out.l), std::move(out.r)},
                      0.45);
}
} // namespace

// Each step builds and writes its own files, so the order is free, and a failed one does not keep
// the others from running.
int GenerateCeremony(CWriter& w)
{
    int bOk = 1;
    bOk &= WritePlaces(w);
    bOk &= WriteConfetti(w);
    bOk &= WriteMedals(w);
    bOk &= WriteFanfare(w);
    return bOk;
}
