// Identifiers of rivlo.exe's resources, shared by the generated resource script and the view.
// Plain preprocessor definitions: the resource compiler reads this file too.
#pragma once

#define RIVLO_ICON 1
// A preview picture is the BITMAP resource named RIVLO_PICTURE_PREFIX and its name: "PIC_A1".
#define RIVLO_PICTURE_PREFIX "PIC_"
