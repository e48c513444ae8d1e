// Date and time window of the configuration page and the time-card windows it opens. Main thread.
#pragma once

#include <string>
#include <vector>

#include "core/type_7381_1.h"
#include "ui/rectangle.h"

// 1 once a date or time field changed (the clock is set on leaving).
extern char ChangementDate;
// 1 once a source setting changed (the restart notice is shown).
extern char ParamDateModif;
// Source radio: 0 none, 1 NTP, 2 PTP, 3 IRIG card, 4 GPS card.
extern char Choix_HorlogeDate;
// The window's place.
extern tRectangle RectFenetreDate;
// Lines of the last information window (card status, PTP log).
extern std::vector<std::string> LignesInfo;

void APPEL_DATE();
void RE_APPEL_DATE();
void RE_APPEL_DATE_PING();
// Date and time fields of DateModifier (configuration page).
void FENETRE_HEURE(tRectangle* r);
void FENETRE_DATE(tRectangle* r);
void FENETRE_FORMAT();

void MODIF_HEURE();
void MODIF_MINUTE();
void MODIF_SECONDE();
void MODIF_JOUR();
void MODIF_MOIS();
void MODIF_ANNEE();
// Bounds every field of DateModifier, marks the change and calls Modif_Date.
void MODIF_DATE_HEURE();
void MODIF_DATE();

void MODIF_NTP();
void MODIF_TIMEZONE();
void MODIF_DAYLIGHT();
void CHANGE_PTP_SERVER();
void MODIF_SERVEUR_NTP();
void VALIDER_SERVEUR_NTP();
void FIN_SERVEUR_FTP();
void PING_SERVER_NTP();
void MODIF_FORMAT_LANGUE();
void FIN_FORM_DATE();

// Waiting text block of the start-trigger forms.
void AFF_ATTENTE_DELAI(tTrig_7381_1* trig);

// Time-card settings and information windows.
void CHOOSE_IRIG_CODE();
void FINI_CHOOSE_IRIG();
void MODIF_UTC_IRIG();
void LONGUEUR_CABLE_GPS();
void RETOUR_LONGUEUR_CABLE();
void ANNULE_LONGUEUR_GPS();
void FENETRE_INFO_IRIG();
void FENETRE_INFO_PTP();

void REFRESH_LED_IRIG();
