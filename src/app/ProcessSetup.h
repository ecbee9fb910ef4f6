#pragma once

// Sets what the player needs of the whole process: a decimal point of "."
// for libmpv, and a malloc that hands large buffers back. Call it after the
// Qt application object, whose constructor sets the locale from the
// environment, and before the first MpvEngine.
void setUpProcess();
