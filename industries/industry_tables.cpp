/*
 * Holds the sector and industry-group rows as arrays fixed at compile time, and serves them in two
 * ways: as a whole table to walk, or as one row found by its id. The accessors hand out read-only
 * spans over the arrays, and both finders pass such a span to one shared linear search. Nothing
 * here is built or changed at run time, so no setup call is needed and readers on several threads
 * need no lock. A group leads to its sector through sectorId, which is a sector's id and not a row
 * position.
 */
#include "industries/industry_tables.h"

#include <algorithm>

namespace industries {
namespace {

// Rows run alphabetically by name, not by id: the first row has id 6, and id 1 sits twelfth. The
// ids are 1 to 18, each used once, so a row has to be looked up by id and not indexed with it.
// Sectors() shows this order to its callers, so a new row belongs at its place by name. If an id
// changes here, the sectorId of that sector's rows in kGroups must change with it.
constexpr Sector kSectors[] = {
    {6, "SIDX_COMMSERVICES", "COMMERCIAL SERVICES"},
    {11, "SIDX_CONSDURABLES", "CONSUMER DURABLES"},
    {12, "SIDX_CONSNONDURABLES", "CONSUMER NON-DURABLES"},
    {13, "SIDX_CONSSERVICES", "CONSUMER SERVICES"},
    {7, "SIDX_ELECTECH", "ELECTRONIC TECHNOLOGY"},
    {2, "SIDX_ENERGYMINS", "ENERGY MINERALS"},
    {16, "SIDX_FINANCE", "FINANCE"},
    {10, "SIDX_HEALTHSERVICES", "HEALTH SERVICES"},
    {8, "SIDX_HEALTHTECH", "HEALTH TECHNOLOGY"},
    {3, "SIDX_INDUSERVICES", "INDUSTRIAL SERVICES"},
    {18, "SIDX_MISC", "MISCELLANEOUS"},
    {1, "SIDX_NONENERGYMINS", "NON-ENERGY MINERALS"},
    {5, "SIDX_PROCESSINDU", "PROCESS INDUSTRIES"},
    {4, "SIDX_PRODUCERMANU", "PRODUCER MANUFACTURING"},
    {14, "SIDX_RETAIL", "RETAIL TRADE"},
    {9, "SIDX_TECHSERVICES", "TECHNOLOGY SERVICES"},
    {15, "SIDX_TRANSPORTATION", "TRANSPORTATION"},
    {17, "SIDX_UTILITIES", "UTILITIES"},
};

// The first number is the group's own id and the second its sector's: {57, 8, ...} is
// Biotechnology, in sector 8, HEALTH TECHNOLOGY. Rows are ordered by sectorId and then by name, so
// the ids jump about within a sector. Each sector's groups fill one unbroken run of ids, but the
// runs don't follow the sector order: sector 13 has 86 to 94, sector 14 has 129 to 137, and sector
// 15 goes on from 95. The group id alone therefore doesn't tell the sector; read sectorId.
constexpr IndustryGroup kGroups[] = {
    {3, 1, "GIDX_ALUMINUM", "Aluminum"},
    {7, 1, "GIDX_BUILDINGMAT", "Building Materials"},
    {6, 1, "GIDX_FORESTPROD", "Forest Products"},
    {5, 1, "GIDX_OTHERMETALMIN", "Other Metals_Minerals"},
    {4, 1, "GIDX_PRECIOUSMETAL", "Precious Metals"},
    {2, 1, "GIDX_SPECIALTYSTEELS", "Specialty Steels"},
    {1, 1, "GIDX_STEELIRONORE", "Steel_Iron Ore"},
    {10, 2, "GIDX_CANOILGAS", "Canadian Oil & Gas"},
    {12, 2, "GIDX_COALMINING", "Coal Mining"},
    {9, 2, "GIDX_INTEGOILCO", "Integrated Oil Companies"},
    {8, 2, "GIDX_OILGASPROD", "Oil & Gas Production"},
    {11, 2, "GIDX_OILREFMRKTNG", "Oil Refining_Marketing"},
    {13, 3, "GIDX_CONTRACTDRILL", "Contract Drilling"},
    {15, 3, "GIDX_ENGCONSTR", "Engineering & Construction"},
    {16, 3, "GIDX_ENVSERVICES", "Environmental Services"},
    {14, 3, "GIDX_OILEQUIPSERVICES", "Oilfield Equip. & Services"},
    {21, 4, "GIDX_AUTOPARTSOEM", "Auto Parts:O.E.M."},
    {22, 4, "GIDX_BUILDINGPROD", "Building Products"},
    {20, 4, "GIDX_CONSTRAGEQUIPTRUCKS", "Construction_Ag Equip_Trucks"},
    {26, 4, "GIDX_DIVRSMANU", "Diversified Manufacture"},
    {23, 4, "GIDX_ELECPROD", "Electrical Products"},
    {19, 4, "GIDX_FLUIDCONTROLS", "Fluid Controls"},
    {18, 4, "GIDX_INDUMACHCOMP", "Industrial Machinery_Components"},
    {17, 4, "GIDX_METALFAB", "Metal Fabrications"},
    {27, 4, "GIDX_MULTISECCO", "Multi-Sector Companies"},
    {25, 4, "GIDX_OFFICEEQUIPSUPP", "Office Equipment_Supplies"},
    {24, 4, "GIDX_POLLUTIONCTRLEQUIP", "Pollution Control Equipment"},
    {30, 5, "GIDX_AGRCHEM", "Agricultural Chemicals"},
    {34, 5, "GIDX_CONTAINERSPACK", "Containers: Packaging"},
    {32, 5, "GIDX_FARMSEEDMILL", "Farming_Seed_Milling"},
    {35, 5, "GIDX_INDUSPCLTS", "Industrial Specialties"},
    {28, 5, "GIDX_MAJCHEM", "Major Chemicals"},
    {36, 5, "GIDX_PAINTCOAT", "Paints_Coatings"},
    {33, 5, "GIDX_PAPER", "Paper"},
    {29, 5, "GIDX_SPCLTYCHEM", "Specialty Chemicals"},
    {31, 5, "GIDX_TEXTILES", "Textiles"},
    {38, 6, "GIDX_ADVERTISING", "Advertising"},
    {37, 6, "GIDX_DIVCOMMSERVICES", "Diversified Commercial Services"},
    {40, 6, "GIDX_FINPUBSERVICES", "Financial Publishing_Services"},
    {42, 6, "GIDX_FOODDIST", "Food Distributors"},
    {39, 6, "GIDX_PRINTFORMS", "Printing_Forms"},
    {41, 6, "GIDX_WHLSDIST", "Wholesale Distributors"},
    {48, 7, "GIDX_AEROSPACE", "Aerospace"},
    {45, 7, "GIDX_DIVELECPROD", "Diversified Electronic Products"},
    {51, 7, "GIDX_EDPPERIPH", "E.D.P. Peripherals"},
    {44, 7, "GIDX_ELECCOMP", "Electronic Components"},
    {50, 7, "GIDX_ELECDATAPROC", "Electronic Data Processing"},
    {53, 7, "GIDX_ELECPRODEQUIP", "Electronic Production Equipment"},
    {52, 7, "GIDX_INTERNET", "Internet"},
    {47, 7, "GIDX_MILGOVTECH", "Military_Government_Technical"},
    {49, 7, "GIDX_PRECINST", "Precision Instruments"},
    {43, 7, "GIDX_SEMICONDUCTORS", "Semiconductors"},
    {46, 7, "GIDX_TELECOMEQUIP", "Telecommunications Equip."},
    {57, 8, "GIDX_BIOTECH", "Biotechnology"},
    {56, 8, "GIDX_GENERICDRUGS", "Generic Drugs"},
    {54, 8, "GIDX_MAJPHARM", "Major Pharmaceuticals"},
    {59, 8, "GIDX_MEDELEC", "Medical Electronics"},
    {58, 8, "GIDX_MEDSPCLT", "Medical Specialties"},
    {55, 8, "GIDX_OTHERPHARM", "Other Pharmaceuticals"},
    {61, 9, "GIDX_COMPSOFT", "Computer Software"},
    {60, 9, "GIDX_EDPSERVICES", "E.D.P. Services"},
    {62, 9, "GIDX_ELECDISTRIB", "Electronic Distributors"},
    {66, 10, "GIDX_HEALTHINDUSERVICES", "Health Industry Services"},
    {64, 10, "GIDX_HOSPMANAG", "Hospital Management"},
    {63, 10, "GIDX_MANAGHEALTHCARE", "Managed Health Care"},
    {67, 10, "GIDX_DENTALDIST", "Medical_Dental Distributors"},
    {65, 10, "GIDX_NURSINGSERVICES", "Medical_Nursing Services"},
    {68, 11, "GIDX_AUTO", "Automobiles"},
    {69, 11, "GIDX_AUTOAFTER", "Automotive Aftermarket"},
    {72, 11, "GIDX_CONSELECAPP", "Consumer Electronic_Appliances"},
    {76, 11, "GIDX_CONSSPCLTY", "Consumer Specialties"},
    {71, 11, "GIDX_HOMEFURNISHINGS", "Home Furnishings"},
    {70, 11, "GIDX_HOMEBUILDING", "Homebuilding"},
    {75, 11, "GIDX_PHOTOPROD", "Photographic Products"},
    {74, 11, "GIDX_RECPRODTOYS", "Recreational Products_Toys"},
    {73, 11, "GIDX_TOOLSHARDW", "Tools_Hardware"},
    {81, 12, "GIDX_ALCOHOLBEV", "Alcoholic Beverages"},
    {84, 12, "GIDX_APPAREL", "Apparel"},
    {79, 12, "GIDX_MEATPOULTFISH", "Meat_Poultry_Fish"},
    {77, 12, "GIDX_PCKGDFOODS", "Packaged Foods"},
    {83, 12, "GIDX_PCKGDGOODSCOSM", "Packaged Goods_Cosmetics"},
    {85, 12, "GIDX_SHOEMANU", "Shoe Manufacturing"},
    {80, 12, "GIDX_SOFTDRINKS", "Soft Drinks"},
    {78, 12, "GIDX_SPCLTYFOODSCANDY", "Specialty Foods_Candy"},
    {82, 12, "GIDX_TOBACCO", "Tobacco"},
    {89, 13, "GIDX_BOOKSMAGZINES", "Books_Magazines"},
    {86, 13, "GIDX_BROADCASTING", "Broadcasting"},
    {87, 13, "GIDX_CABLETV", "Cable Television"},
    {93, 13, "GIDX_CASINOSGAMBLING", "Casinos_Gambling"},
    {92, 13, "GIDX_HOTELSRESORTS", "Hotels_Resorts"},
    {90, 13, "GIDX_MOVIESENT", "Movies_Entertainment"},
    {88, 13, "GIDX_NEWSPAPERS", "Newspapers"},
    {94, 13, "GIDX_OTHRCONSSERVICES", "Other Consumer Services"},
    {91, 13, "GIDX_RESTAURANTS", "Restaurants"},
    {134, 14, "GIDX_BUILDINGMATCHAINS", "Building Materials Chains"},
    {137, 14, "GIDX_CATSPCLTYCHAINS", "Catalog_Specialty Chains"},
    {133, 14, "GIDX_CLOTHINGSHOEACCCHAINS", "Clothing_Shoe_Accessory Chains"},
    {135, 14, "GIDX_COMPVIDEOCHAINS", "Computer_Video Chains"},
    {131, 14, "GIDX_DEPTSTORES", "Department Stores"},
    {132, 14, "GIDX_DISCOUNTCHAINS", "Discount Chains"},
    {130, 14, "GIDX_DRUGSTORECHAINS", "Drug Store Chains"},
    {129, 14, "GIDX_FOODCHAINS", "Food Chains"},
    {136, 14, "GIDX_OTHERSPCLTYCHAINS", "Other Specialty Chains"},
    {95, 15, "GIDX_AIRFREIGHT", "Air Freight"},
    {96, 15, "GIDX_AIRLINES", "Airlines"},
    {99, 15, "GIDX_MARINETRANS", "Marine Transportation"},
    {98, 15, "GIDX_RAILROADS", "Railroads"},
    {97, 15, "GIDX_TRUCKING", "Trucking"},
    {113, 16, "GIDX_ACCHEALTHINS", "Accident & Health Insurance"},
    {109, 16, "GIDX_DIVFINSERVICES", "Diversified Financial Services"},
    {105, 16, "GIDX_FINCO", "Finance Companies"},
    {115, 16, "GIDX_INSBROKERS", "Insurance Brokers_Services"},
    {107, 16, "GIDX_INVBANKERSBROKERS", "Investment Bankers_Brokers_Servi"},
    {108, 16, "GIDX_INVMANAGERS", "Investment Managers"},
    {112, 16, "GIDX_LIFEINSURANCE", "Life Insurance"},
    {100, 16, "GIDX_MAJBANKS", "Major Banks"},
    {101, 16, "GIDX_MIDBANKS", "Mid-Sized Banks"},
    {111, 16, "GIDX_MULTILINEINS", "Multi-Line Insurance"},
    {103, 16, "GIDX_NONUSBANKS", "Non-U.S. Banks"},
    {110, 16, "GIDX_PROPCASUALTY", "Property Casualty Insurers"},
    {116, 16, "GIDX_REALESTATE", "Real Estate"},
    {117, 16, "GIDX_REALINVTRUSTS", "Real Estate Investment Trusts"},
    {106, 16, "GIDX_RENTALLEASING", "Rental_Leasing Companies"},
    {104, 16, "GIDX_SAVINGSLOAN", "Savings & Loan Associations"},
    {102, 16, "GIDX_SMALLBANKS", "Smaller Banks"},
    {114, 16, "GIDX_SPCLTYINS", "Specialty Insurers"},
    {127, 17, "GIDX_CELLPHONE", "Cellular Telephone"},
    {120, 17, "GIDX_ELECUTLSCENTRAL", "Electric Utilities: Central"},
    {118, 17, "GIDX_ELECUTLSEAST", "Electric Utilities: East"},
    {119, 17, "GIDX_ELECUTLSSOUTH", "Electric Utilities: South"},
    {121, 17, "GIDX_ELECUTLSWEST", "Electric Utilities: West"},
    {125, 17, "GIDX_MAJUSTELECOM", "Major U.S. Telecommunications"},
    {124, 17, "GIDX_NATURALGASDIST", "Natural Gas Distribution"},
    {122, 17, "GIDX_NONUSUTLS", "Non-U.S. Utilities"},
    {123, 17, "GIDX_OILGASTRANS", "Oil_Gas Transmission"},
    {126, 17, "GIDX_OTHERTELECOM", "Other Telephone_Communications"},
    {128, 17, "GIDX_WATERSUPPLY", "Water Supply"},
    {138, 18, "GIDX_MISC", "Miscellaneous"},
    {139, 18, "GIDX_MUTUALFUNDS", "Mutual Funds"},
};

// Shared by both tables, and usable for any row type with an id member. Row is deduced from a
// std::span argument, so callers pass Sectors() or IndustryGroups(); a bare array such as kSectors
// would not deduce. The scan is linear because neither table is sorted by id, and at most 139 rows
// are compared. If an id appeared twice, the first row would win and the later one could not be
// found.
template <typename Row>
const Row* FindById(std::span<const Row> rows, int32_t id) {
    // For sector id 16 the scan passes the ids 6, 11, 12, 13, 7 and 2 and stops at the seventh
    // row, FINANCE.
    const auto found =
        std::find_if(rows.begin(), rows.end(), [id](const Row& row) { return row.id == id; });
    // The end test has to come first, since the end iterator must not be dereferenced. &* turns
    // the iterator into a plain pointer to the array element itself, so the result outlives the
    // span passed in.
    return found == rows.end() ? nullptr : &*found;
}

}  // namespace

// The span takes its length from the array, so a row added to the table is seen here without
// another edit. It points at static storage and stays valid for the whole run.
std::span<const Sector> Sectors() {
    return kSectors;
}

// Groups of one sector come out next to each other, so a caller can build a list per sector in one
// pass by watching sectorId change.
std::span<const IndustryGroup> IndustryGroups() {
    return kGroups;
}

// Takes a sector id, such as a group's sectorId. Sector and group ids overlap: 16 is FINANCE here
// but Environmental Services among the groups, so an id passed to the wrong finder can still
// return a row.
const Sector* FindSector(int32_t id) {
    return FindById(Sectors(), id);
}

// Group 139, Mutual Funds, is the last row and so costs a full scan; 0 and 140 also run to the end
// and give null.
const IndustryGroup* FindIndustryGroup(int32_t id) {
    return FindById(IndustryGroups(), id);
}

}  // namespace industries
