#pragma once
// Where the company logo goes on a printout: the picture is scaled, keeping its proportions,
// into a box 7000 units wide and 1300 units high that ends at (x, y); upright it sits above y
// (y up), turned a quarter for sideways pages it runs along y.
struct CompanyLogoPlacement {
  float scale = 0;
  // Upright: the destination rectangle, left/top corner and signed size (height negative:
  // the picture grows upwards from y).
  int left = 0, top = 0, width = 0, height = 0;
  // Turned: where the picture's top-left, top-right and bottom-left corners go.
  int p0x = 0, p0y = 0, p1x = 0, p1y = 0, p2x = 0, p2y = 0;
};

// Returns false for an empty picture.
bool PlaceCompanyLogo(int pixelWidth, int pixelHeight, int x, int y, bool upright,
                      CompanyLogoPlacement& out);
