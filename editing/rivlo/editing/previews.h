#pragma once

// The appearance previews: choosing an item of one of the five appearance combo boxes shows its
// picture. The window calls these only when the user chooses an item from the list (mouse or
// arrow keys), after it has put the chosen item's text into the model; never for typed text or
// a text the program sets.

#include "rivlo/editing/model.h"
#include "rivlo/editing/port.h"

namespace rivlo::editing {

// Hairstyle: the picture named like the item ("B2" shows B2) in imgStile.
void cboCapelli_Click(WindowModel& model, WindowPort& port);

// Hair colour: the picture named like the item ("D" shows D) in imgColCap.
void cboColCap_Click(WindowModel& model, WindowPort& port);

// Beard style: the letter twice ("B" shows BB) in imgStBar; "A" also empties imgColBar.
void cboStlBar_Click(WindowModel& model, WindowPort& port);

// Beard colour: with the beard style empty or "A", imgColBar is emptied; otherwise the letter
// twice followed by 1 ("C" shows CC1).
void cboColBar_Click(WindowModel& model, WindowPort& port);

// Shoe colour: the letter followed by S ("F" shows FS) in imgScarpa.
void cboScarpa_Click(WindowModel& model, WindowPort& port);

} // namespace rivlo::editing
