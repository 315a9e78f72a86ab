#pragma once
// What sets one side-scrolling game apart from another built from the same pieces: its numbers
// and the few behaviours only some of them have. Each game keeps one of these and hands it to
// every piece it is made of.
namespace Zumbalo::SideScroll {

struct Tuning {
    // What each level step adds to the scroll and to the character's run.
    float velocityStep = 0.5f;
    // How much slower than the pieces the character runs.
    float slowerThanScroll = 1;
    // -1: the pieces scroll down; +1: they rise.
    float scrollDirection = -1;
    // How fast the running score grows while the character moves.
    float pointsPerSecond = 2;
    // The local height a self-recycling limit piece jumps back to from its reset point.
    float resetHeight = 4140;
    // What a pickup adds to the running score.
    int pickupPoints = 10;

    // Every tap tries a level step (else only a pickup does).
    bool levelStepOnTap = false;
    // Pickups are taken only by a collector part of the character (else by the character).
    bool pickupsByCollector = false;
    // The pickup counter is a purse kept across plays (else it empties with its display).
    bool keepsPickups = false;
    // The character's particles pause when the play field hides.
    bool pausesParticlesOnHide = false;
    // The music switch decides whether the music plays, and the music starts with the sounds.
    bool musicFollowsSwitch = false;
    // Pickups and obstacles are one track laid out in the scene: each play starts it afresh, with
    // every piece back at its place and every pickup shown (else a spawner places them).
    bool rewindsTrack = false;
    // The countdown turns its panel away before the play starts.
    bool countdownClosesPanel = true;

    // The texts of the score panels.
    const char* newScoreLabel = "Puntaje: ";
    const char* maxScoreLabel = "Máximo Puntaje: ";
    const char* highScoreLabel = "Máximo Puntaje: ";
};

}  // namespace Zumbalo::SideScroll
