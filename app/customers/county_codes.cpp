/*
 * Holds the county drop-down's choices as one list, built on the first call and shared by every
 * caller after that. A customer's STATE text is an index into this list, so the position of each
 * name is what the stored numbers mean.
 */
#include "app/customers/county_codes.h"


const std::vector<std::string>& countyNames() {
    // A function-local static is built once, on first use, and lives until the program ends, so
    // the returned reference stays valid. Inserting or reordering a name would shift the meaning
    // of every index already stored.
    static const std::vector<std::string> names = {
        "None Selected", "Alameda",       "Alpine",          "Amador",        "Butte",
        "Calaveras",     "Colusa",        "Contra Costa",    "Del Norte",     "El Dorado",
        "Fresno",        "Glenn",         "Humboldt",        "Imperial",      "Inyo",
        "Kern",          "Kings",         "Lake",            "Lassen",        "Los Angeles",
        "Madera",        "Marin",         "Mariposa",        "Mendocino",     "Merced",
        "Modoc",         "Mono",          "Monterey",        "Napa",          "Nevada",
        "Orange",        "Placer",        "Plumas",          "Riverside",     "Sacramento",
        "San Benito",    "San Bernardino", "San Diego",      "San Francisco", "San Joaquin",
        "San Luis Obispo", "San Mateo",   "Santa Barbara",   "Santa Clara",   "Santa Cruz",
        "Shasta",        "Sierra",        "Siskiyou",        "Solano",        "Sonoma",
        "Stanislaus",    "Sutter",        "Tehama",          "Trinity",       "Tulare",
        "Tuolumne",      "Ventura",       "Yolo",            "Yuba",          "Not Used",
        "Out of State"};
    return names;
}
