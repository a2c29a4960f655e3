#pragma once
// Counters of the display's effects that the rules start or reset; the
// presentation moves and draws them.

namespace kirinuma::machine {

struct DisplayCounters {
  int BubblesActive = 0;
  int BubbleRise1 = 0;
  int BubbleRise2 = 0;
  int FishSchoolActive = 0;
  int SchoolTravel = 0;
  int SecondSchoolTravel = 0;
  int ColumnTravel = 0;
  int CutInSlide = 1500;  // at rest past its run: nothing of the cut-in shows before the first
  int BonusSlide = 0;
  int RouletteDigit = 0;
  // Round scenes of the BIG.
  int SceneRun1 = 0;
  int SceneRun2 = 0;
  int SceneDrift2 = 0;
  int SceneRun5 = 0;
  int SceneRun15 = 0;
  int SceneDrift15 = 0;
  int ScenePan = 0;
};

}  // namespace kirinuma::machine
