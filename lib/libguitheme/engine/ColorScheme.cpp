/*
 * Holds the built-in colour scheme and a global pointer to the scheme in force, and expands a
 * compact band table into that scheme's gradient table. applyScheme chooses the scheme, copies its
 * application-wide colours into the FXApp, then frees any earlier gradient table. It builds a
 * fresh table of schemeGradientCount entries by appending each band to the entry its index names,
 * in table order. releaseSchemeGradients frees that table and sets the pointer to null, so it can
 * be called before, between or after calls to applyScheme. The scheme's gradient fields are plain
 * indices into that table, so they have something to point at only once applyScheme has run.
 */
#include "lib/libguitheme/engine/ColorScheme.h"

#include "lib/libguitheme/engine/ThemeGradient.h"

using namespace FX;

namespace {

// Each colour is assigned by field name, so that a field added to the
// record cannot shift the values of the fields after it.
ColorScheme makeStandardScheme() {
  // Value-initialising with {} zeroes every field, so a field added to the record but not assigned
  // below reads as 0, and gradients as null.
  ColorScheme s{};
  // The name points to a string literal with static storage, so it stays valid for the whole
  // program. applyScheme compares the requested name against it.
  s.schemeName = "Standard";
  s.gradients = nullptr;
  s.appBaseColor = FXRGB(0xD7, 0xDB, 0xDF);
  s.labelTextColor = FXRGB(0x14, 0x14, 0x14);
  s.appBorderColor = FXRGB(0xA3, 0x9C, 0xAA);
  s.appBackColor = FXRGB(0xFF, 0xFF, 0xFF);
  s.appForeColor = FXRGB(0x00, 0x00, 0x00);
  s.inactiveColor = FXRGB(0x90, 0x8B, 0x96);
  s.inactiveBackColor = FXRGB(0xF0, 0xF0, 0xF0);
  s.focusColor = FXRGB(0xFF, 0x00, 0x00);
  s.tableAltColor = FXRGB(0xDB, 0xED, 0xFF);
  s.inactiveTextColor = FXRGB(0x28, 0x28, 0x28);
  s.frameColor = FXRGB(0xA3, 0x9C, 0xAA);
  // Gradient fields are indices, not colours. For example, 1 selects table entry 1, which has two
  // bands: a flat band over the top 40 percent, then a second band over the rest.
  s.comboGradient = 1;
  s.comboHoverGradient = 2;
  s.buttonTextColor = FXRGB(0x00, 0x00, 0x00);
  s.buttonLineColor = FXRGB(0xA3, 0x9C, 0xAA);
  s.spareColor18 = FXRGB(0x6E, 0x78, 0x82);
  s.spareColor19 = FXRGB(0x9D, 0x9D, 0x9D);
  s.spareColor20 = FXRGB(0x9D, 0x9D, 0x9D);
  s.spareIndex21 = 0;
  s.spareIndex22 = 2;
  s.spareIndex23 = 13;
  s.spareIndex24 = 8;
  s.tabColor = FXRGB(0x75, 0x71, 0x85);
  s.spareIndex26 = 9;
  s.spareIndex27 = 11;
  s.headerTextColor = FXRGB(0x28, 0x28, 0x28);
  s.headerLineColor = FXRGB(0xA3, 0x9C, 0xAA);
  s.headerGradient = 1;
  s.scrollEdgeColor = FXRGB(0xC6, 0xC6, 0xC6);
  s.scrollThumbFrameColor = FXRGB(0x5E, 0x7E, 0xA5);
  s.scrollArrowColor = FXRGB(0x46, 0x54, 0x59);
  s.scrollArrowEndColor = FXRGB(0xA3, 0x9C, 0xAA);
  // Entry 12 has four bands of 30, 30, 30 and 10 percent, which cover the full height.
  s.scrollTrackGradient = 12;
  s.scrollThumbGradient = 2;
  s.scrollButtonGradient = 12;
  s.appSelBackColor = FXRGB(0x86, 0xAB, 0xD9);
  s.appSelForeColor = FXRGB(0xFF, 0xFF, 0xFF);
  s.appTipBackColor = FXRGB(0xF6, 0xF6, 0xB8);
  s.appTipForeColor = FXRGB(0x15, 0x09, 0x4B);
  s.spareColor42 = FXRGB(0xA3, 0x9C, 0xAA);
  s.spareColor43 = FXRGB(0xD5, 0x91, 0x00);
  s.spareIndex44 = 13;
  s.spareIndex45 = 14;
  s.startButtonTextColor = FXRGB(0x32, 0x32, 0x32);
  s.spareColor47 = FXRGB(0xAF, 0xAF, 0xAF);
  s.spareIndex48 = 3;
  s.spareColor49 = FXRGB(0xFF, 0xFF, 0xFF);
  s.spareColor50 = FXRGB(0x6B, 0x6B, 0x6B);
  s.spareIndex51 = 6;
  s.spareIndex52 = 4;
  s.spareColor53 = FXRGB(0xF5, 0xEE, 0xFD);
  s.tableGridColor = FXRGB(0xBA, 0xBA, 0xBA);
  return s;
}

// The bands of the built-in gradient table, in table order. Colours are
// 0xRRGGBB; lengths are percent, the last band of an entry taking the rest.
struct TableBand {
  // The table entry that receives this band. It is used as an array index without a check, so it
  // must stay below schemeGradientCount.
  FXint  index;
  // Colour at the band's top edge, 0xRRGGBB with no alpha; opaque adds the alpha.
  FXuint top;
  FXuint bottom;
  // Percent of the gradient's height. 0 on an entry's last band means that band takes whatever the
  // earlier bands left.
  FXint  length;
};

// Bands are appended in the order listed, so the rows of one index must stay together and run from
// top to bottom. For example, entry 0 stacks 60, 30 and 10 percent. Indices with no rows, such as
// 10 or 30, stay default-constructed entries. The largest index, 192, fits within the 200 entries.
const TableBand gradientTable[] = {
  {  0, 0xF9F9F9, 0xF9F9F9, 60},
  {  0, 0xEFEFEF, 0xD8D8D8, 30},
  {  0, 0xD8D8D8, 0xAAAAAA, 10},
  {  1, 0xF5F5F5, 0xF5F5F5, 40},
  {  1, 0xEFEFEF, 0xD8D8D8,  0},
  {  2, 0xE3E7EA, 0xA6CADE, 12},
  {  2, 0xA6CADE, 0xA6CADE, 40},
  {  2, 0xA1C5DB, 0x6497B5, 38},
  {  2, 0x6497B5, 0xE3E7EA,  0},
  {  3, 0xE3E7EA, 0xE3E7EA, 30},
  {  3, 0xE3E7EA, 0x91A8BF, 30},
  {  3, 0x91A8BF, 0x3F6A94, 30},
  {  3, 0x3F6A94, 0x3F6A94,  0},
  {  4, 0xEEEEEE, 0xEEEEEE, 45},
  {  4, 0xD8D8D8, 0xC2C2C2,  0},
  {  5, 0xA6CADE, 0x85B0C9, 20},
  {  5, 0x85B0C9, 0x85B0C9, 50},
  {  5, 0x85B0C9, 0x6497B5,  0},
  {  6, 0xE8E8E8, 0xDCDCDC, 50},
  {  6, 0xDCDCDC, 0xD0D0D0, 40},
  {  6, 0xD0D0D0, 0xE8E8E8,  0},
  {  7, 0xC9DCEB, 0xC9DCEB, 30},
  {  7, 0xC9DCEB, 0x84A3BF, 30},
  {  7, 0x84A3BF, 0x3F6A94, 30},
  {  7, 0x3F6A94, 0x3F6A94,  0},
  {  8, 0xFAFAFA, 0xFAFAFA, 45},
  {  8, 0xE9E9E9, 0xD8D8D8,  0},
  {  9, 0xE3E7EA, 0xA3BFCF, 20},
  {  9, 0xA3BFCF, 0xA3BFCF, 50},
  {  9, 0xA3BFCF, 0x6497B5,  0},
  { 11, 0xC9DCEB, 0x93ADC8, 50},
  { 11, 0x93ADC8, 0x5E7EA5, 40},
  { 11, 0x5E7EA5, 0xC9DCEB,  0},
  { 12, 0xD1D1D1, 0xE4E4E4, 30},
  { 12, 0xE8E8E8, 0xF9F9F9, 30},
  { 12, 0xF9F9F9, 0xF9F9F9, 30},
  { 12, 0xF9F9F9, 0xEBEBEB, 10},
  { 13, 0xEFEFEF, 0xE6E6E6, 15},
  { 13, 0xE6E6E6, 0xE6E6E6, 70},
  { 13, 0xE6E6E6, 0xEFEFEF, 15},
  { 14, 0xFFF3D1, 0xFFE6A0, 90},
  { 14, 0xFFE6A0, 0xFCD280,  0},
  { 15, 0xA6CADE, 0x82A4C1, 50},
  { 15, 0x82A4C1, 0x5E7EA5, 40},
  { 15, 0x5E7EA5, 0xA6CADE,  0},
  { 16, 0xE5E5E5, 0xE5E5E5, 30},
  { 16, 0xE5E5E5, 0xD1D1D1, 30},
  { 16, 0xD1D1D1, 0xBEBEBE, 30},
  { 16, 0xBEBEBE, 0xBEBEBE,  0},
  { 17, 0xC9DCEB, 0xC9DCEB, 45},
  { 17, 0xA7C3E2, 0x86ABD9,  0},
  { 18, 0xF7F7F7, 0xDEDEDE, 20},
  { 18, 0xDEDEDE, 0xDEDEDE, 50},
  { 18, 0xDEDEDE, 0xC6C6C6,  0},
  { 19, 0xE3E7EA, 0xA0B2C7, 50},
  { 19, 0xA0B2C7, 0x5E7EA5, 40},
  { 19, 0x5E7EA5, 0xE3E7EA,  0},
  { 20, 0xF1F1F1, 0xF1F1F1, 30},
  { 20, 0xF1F1F1, 0xE2E2E2, 30},
  { 20, 0xE2E2E2, 0xD4D4D4, 30},
  { 20, 0xD4D4D4, 0xD4D4D4,  0},
  { 21, 0xA6CADE, 0xA6CADE, 45},
  { 21, 0x96BADB, 0x86ABD9,  0},
  { 22, 0xEBEBEB, 0xD7D7D7, 20},
  { 22, 0xD7D7D7, 0xD7D7D7, 50},
  { 22, 0xD7D7D7, 0xC4C4C4,  0},
  { 23, 0xC9DCEB, 0x93ADC8, 50},
  { 23, 0x93ADC8, 0x5E7EA5, 40},
  { 23, 0x5E7EA5, 0xC9DCEB,  0},
  { 24, 0xE5E5E5, 0xE5E5E5, 30},
  { 24, 0xE5E5E5, 0xCCCCCC, 30},
  { 24, 0xCCCCCC, 0xB4B4B4, 30},
  { 24, 0xB4B4B4, 0xB4B4B4,  0},
  { 25, 0xE3E7EA, 0xE3E7EA, 45},
  { 25, 0xB4C9E1, 0x86ABD9,  0},
  { 26, 0xF7F7F7, 0xE8E8E8, 20},
  { 26, 0xE8E8E8, 0xE8E8E8, 50},
  { 26, 0xE8E8E8, 0xDADADA,  0},
  { 27, 0xA6CADE, 0x82A4C1, 50},
  { 27, 0x82A4C1, 0x5E7EA5, 40},
  { 27, 0x5E7EA5, 0xA6CADE,  0},
  { 28, 0xF1F1F1, 0xF1F1F1, 30},
  { 28, 0xF1F1F1, 0xDDDDDD, 30},
  { 28, 0xDDDDDD, 0xCACACA, 30},
  { 28, 0xCACACA, 0xCACACA,  0},
  { 29, 0xC9DCEB, 0xC9DCEB, 45},
  { 29, 0xA7C3E2, 0x86ABD9,  0},
  { 31, 0xA6CADE, 0x85B0C9, 20},
  { 31, 0x85B0C9, 0x85B0C9, 50},
  { 31, 0x85B0C9, 0x6497B5,  0},
  { 32, 0xE8E8E8, 0xDCDCDC, 50},
  { 32, 0xDCDCDC, 0xD0D0D0, 40},
  { 32, 0xD0D0D0, 0xE8E8E8,  0},
  { 33, 0xC9DCEB, 0xC9DCEB, 30},
  { 33, 0xC9DCEB, 0x84A3BF, 30},
  { 33, 0x84A3BF, 0x3F6A94, 30},
  { 33, 0x3F6A94, 0x3F6A94,  0},
  { 34, 0xFAFAFA, 0xFAFAFA, 45},
  { 34, 0xE9E9E9, 0xD8D8D8,  0},
  { 40, 0xF7F7F7, 0xE3E3E3, 20},
  { 40, 0xE3E3E3, 0xE3E3E3, 50},
  { 40, 0xE3E3E3, 0xD0D0D0,  0},
  { 41, 0xC9DCEB, 0x93ADC8, 50},
  { 41, 0x93ADC8, 0x5E7EA5, 40},
  { 41, 0x5E7EA5, 0xC9DCEB,  0},
  { 42, 0xF1F1F1, 0xF1F1F1, 30},
  { 42, 0xF1F1F1, 0xD8D8D8, 30},
  { 42, 0xD8D8D8, 0xC0C0C0, 30},
  { 42, 0xC0C0C0, 0xC0C0C0,  0},
  { 43, 0xE3E7EA, 0xE3E7EA, 45},
  { 43, 0xB4C9E1, 0x86ABD9,  0},
  { 44, 0xEBEBEB, 0xDCDCDC, 20},
  { 44, 0xDCDCDC, 0xDCDCDC, 50},
  { 44, 0xDCDCDC, 0xCECECE,  0},
  { 45, 0xA6CADE, 0x82A4C1, 50},
  { 45, 0x82A4C1, 0x5E7EA5, 40},
  { 45, 0x5E7EA5, 0xA6CADE,  0},
  { 46, 0xE5E5E5, 0xE5E5E5, 30},
  { 46, 0xE5E5E5, 0xD1D1D1, 30},
  { 46, 0xD1D1D1, 0xBEBEBE, 30},
  { 46, 0xBEBEBE, 0xBEBEBE,  0},
  { 47, 0xC9DCEB, 0xC9DCEB, 45},
  { 47, 0xA7C3E2, 0x86ABD9,  0},
  { 48, 0xF7F7F7, 0xDEDEDE, 20},
  { 48, 0xDEDEDE, 0xDEDEDE, 50},
  { 48, 0xDEDEDE, 0xC6C6C6,  0},
  { 49, 0xE3E7EA, 0xA0B2C7, 50},
  { 49, 0xA0B2C7, 0x5E7EA5, 40},
  { 49, 0x5E7EA5, 0xE3E7EA,  0},
  { 51, 0xC9DCEB, 0xC9DCEB, 30},
  { 51, 0xC9DCEB, 0x84A3BF, 30},
  { 51, 0x84A3BF, 0x3F6A94, 30},
  { 51, 0x3F6A94, 0x3F6A94,  0},
  { 52, 0xEEEEEE, 0xEEEEEE, 45},
  { 52, 0xDDDDDD, 0xCCCCCC,  0},
  { 53, 0xE3E7EA, 0xA3BFCF, 20},
  { 53, 0xA3BFCF, 0xA3BFCF, 50},
  { 53, 0xA3BFCF, 0x6497B5,  0},
  { 80, 0xEFEFEF, 0xEFEFEF, 30},
  { 81, 0xA6CADE, 0xA6CADE, 30},
  { 81, 0xA6CADE, 0x729AB9, 30},
  { 81, 0x729AB9, 0x3F6A94, 30},
  { 81, 0x3F6A94, 0x3F6A94,  0},
  { 82, 0xFAFAFA, 0xFAFAFA, 45},
  { 82, 0xEEEEEE, 0xE2E2E2,  0},
  { 83, 0xC9DCEB, 0x96B9D0, 20},
  { 83, 0x96B9D0, 0x96B9D0, 50},
  { 83, 0x96B9D0, 0x6497B5,  0},
  { 84, 0xF4F4F4, 0xE3E3E3, 50},
  { 84, 0xE3E3E3, 0xD2D2D2, 40},
  { 84, 0xD2D2D2, 0xF4F4F4,  0},
  { 85, 0xE3E7EA, 0xE3E7EA, 30},
  { 85, 0xE3E7EA, 0x91A8BF, 30},
  { 85, 0x91A8BF, 0x3F6A94, 30},
  { 85, 0x3F6A94, 0x3F6A94,  0},
  { 86, 0xEEEEEE, 0xEEEEEE, 45},
  { 86, 0xD8D8D8, 0xC2C2C2,  0},
  { 87, 0xA6CADE, 0x85B0C9, 20},
  { 87, 0x85B0C9, 0x85B0C9, 50},
  { 87, 0x85B0C9, 0x6497B5,  0},
  { 88, 0xE8E8E8, 0xDCDCDC, 50},
  { 88, 0xDCDCDC, 0xD0D0D0, 40},
  { 88, 0xD0D0D0, 0xE8E8E8,  0},
  { 89, 0xC9DCEB, 0xC9DCEB, 30},
  { 89, 0xC9DCEB, 0x84A3BF, 30},
  { 89, 0x84A3BF, 0x3F6A94, 30},
  { 89, 0x3F6A94, 0x3F6A94,  0},
  { 91, 0xA6CADE, 0xA6CADE, 45},
  { 91, 0x96BADB, 0x86ABD9,  0},
  { 92, 0xF7F7F7, 0xE3E3E3, 20},
  { 92, 0xE3E3E3, 0xE3E3E3, 50},
  { 92, 0xE3E3E3, 0xD0D0D0,  0},
  { 93, 0xC9DCEB, 0x93ADC8, 50},
  { 93, 0x93ADC8, 0x5E7EA5, 40},
  { 93, 0x5E7EA5, 0xC9DCEB,  0},
  { 94, 0xF1F1F1, 0xF1F1F1, 30},
  { 94, 0xF1F1F1, 0xD8D8D8, 30},
  { 94, 0xD8D8D8, 0xC0C0C0, 30},
  { 94, 0xC0C0C0, 0xC0C0C0,  0},
  {184, 0xEEEEEE, 0xEEEEEE, 45},
  {184, 0xE2E2E2, 0xD6D6D6,  0},
  {185, 0xC9DCEB, 0x96B9D0, 20},
  {185, 0x96B9D0, 0x96B9D0, 50},
  {185, 0x96B9D0, 0x6497B5,  0},
  {186, 0xE8E8E8, 0xD7D7D7, 50},
  {186, 0xD7D7D7, 0xC6C6C6, 40},
  {186, 0xC6C6C6, 0xE8E8E8,  0},
  {187, 0xE3E7EA, 0xE3E7EA, 30},
  {187, 0xE3E7EA, 0x91A8BF, 30},
  {187, 0x91A8BF, 0x3F6A94, 30},
  {187, 0x3F6A94, 0x3F6A94,  0},
  {188, 0xFAFAFA, 0xFAFAFA, 45},
  {188, 0xE4E4E4, 0xCECECE,  0},
  {189, 0xA6CADE, 0x85B0C9, 20},
  {189, 0x85B0C9, 0x85B0C9, 50},
  {189, 0x85B0C9, 0x6497B5,  0},
  {190, 0xF4F4F4, 0xE8E8E8, 50},
  {190, 0xE8E8E8, 0xDCDCDC, 40},
  {190, 0xDCDCDC, 0xF4F4F4,  0},
  {191, 0xC9DCEB, 0xC9DCEB, 30},
  {191, 0xC9DCEB, 0x84A3BF, 30},
  {191, 0x84A3BF, 0x3F6A94, 30},
  {191, 0x3F6A94, 0x3F6A94,  0},
  {192, 0xEEEEEE, 0xEEEEEE, 45},
  {192, 0xDDDDDD, 0xCCCCCC,  0},
};

FXColor opaque(FXuint rgb) {
  // Splits a packed value into channels for FXRGB, which supplies full alpha. For example,
  // 0x123456 becomes red 0x12, green 0x34 and blue 0x56.
  return FXRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

// Filled by a function call during dynamic initialisation. Static initialisers in other files that
// read its colours may run first and see zeroes.
ColorScheme standardScheme = makeStandardScheme();

// Constant-initialised, so this pointer is already set before any dynamic initialisation runs.
ColorScheme* currentScheme = &standardScheme;

void releaseSchemeGradients() {
  // delete[] on null does nothing, and the pointer is reset, so repeated calls are harmless.
  delete[] standardScheme.gradients;
  standardScheme.gradients = nullptr;
}

void applyScheme(const FXString& name, FXApp* app) {
  // Any other non-empty name leaves currentScheme unchanged. The colours and the table below are
  // still applied from it.
  if (name.empty() || name == standardScheme.schemeName) currentScheme = &standardScheme;
  // These colours come from whichever scheme currentScheme points at after the name check.
  app->setBaseColor(currentScheme->appBaseColor);
  app->setBackColor(currentScheme->appBackColor);
  app->setForeColor(currentScheme->appForeColor);
  app->setBorderColor(currentScheme->appBorderColor);
  app->setSelforeColor(currentScheme->appSelForeColor);
  app->setSelbackColor(currentScheme->appSelBackColor);
  app->setTipforeColor(currentScheme->appTipForeColor);
  app->setTipbackColor(currentScheme->appTipBackColor);
  // A second call rebuilds the table rather than leaking the first one.
  releaseSchemeGradients();
  // Every entry starts default-constructed. Only the entries that some row in gradientTable names
  // receive bands.
  ThemeGradient* table = new ThemeGradient[schemeGradientCount];
  for (const TableBand& band : gradientTable) {
    // Entries fill one band at a time as the loop walks the table. The alpha-free colours are
    // widened with opaque.
    table[band.index].appendBand(opaque(band.top), opaque(band.bottom), band.length);
  }
  // The table is attached only after it is complete. It goes to standardScheme, the only scheme
  // this code can make current.
  standardScheme.gradients = table;
}
