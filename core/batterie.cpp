// Battery presence (the gauge sets it when it finds a battery).
#include "core/batterie.h"

char PresenceBatterie = 0;
