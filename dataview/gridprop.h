#pragma once
// The fixed look of a read-only report grid (the promotion report's viewer):
// warm background RGB(255, 224, 192) without alternating rows, 10 point bold
// text, every column right-aligned and sized to its contents, no editing, no
// focus rectangle, whole rows selected. Applied with redrawing switched off,
// which is switched on again at the end.

class DvFlexGrid;

void ApplyGridLook(DvFlexGrid &grid);
