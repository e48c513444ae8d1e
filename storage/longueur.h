// Size texts of files (ECR_LONGUEUR_FICHIER, declared in storage/services.h) and the file-length
// rule of the pre-trigger.
#pragma once

// True when, with a triggered start and the length unit "k", the pre-trigger is at least the
// file length (PreTriggerFile >= 10 x LongLimitFile).
bool PRE_TRIGGER_TROP_GRAND();
