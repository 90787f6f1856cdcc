/*
 * Starting values of the shared variables: sounds on, letter 1 selected, no level chosen, layout
 * sizes and question orders zero.
 */
#include "shell/globals.h"

bool isBG_Sound = true;
bool isEffect_Sound = true;
bool isVoice_Sound = true;
int which_level = 0;
int which_alphabate_select = 1;
bool isParentViewOpen = false;

float Win_SizeX = 0;
float Win_SizeY = 0;
bool isIphone5 = false;
int I5_Width = 0;
int I5_Height = 0;
float CustomScaleX = 0;
float CustomScaleY = 0;

int value_1[52] = {};
int value_2[40] = {};
int value_4[26] = {};
