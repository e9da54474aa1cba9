#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Binds the scene's labels to the string tables: every UI label whose text is a table key gets a
// LocalizedText (and joins LocalizationTW's rich labels for the font), every 3D label is given the
// selected locale's text. Runs at the first frame and once more a frame later, for the labels of
// the cars and loads the match creates at its start.
class SceneTextLocalizer : public engine::Component {
 public:
  void Start() override;
  // One pass over the scene; returns the number of labels it bound or translated.
  int BindAll();

 private:
  engine::Routine Again();
};
