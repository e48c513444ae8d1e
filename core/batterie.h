// Battery presence, measured by the battery gauge; 0 until the gauge has read it.
#pragma once

extern char PresenceBatterie;
