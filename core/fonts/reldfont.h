// The loading step of a new font definition: its file made current, its
// format recognised, its directory read.
#pragma once

int reldfont();
