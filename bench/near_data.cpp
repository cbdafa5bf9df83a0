/*
 * Writes made-up station and structure tables as text rows with bar-separated fields. One seeded
 * generator feeds both writers in turn, so an added or removed random draw shifts the values after
 * it. The station writer runs first and records each station's position in a shared list; the
 * structure writer then picks from that list to place some structures close to a station. Rows of
 * related tables are tied together by ids computed from the loop index, and fields left empty
 * still have their bars, since position alone says which column a value belongs to.
 */
#include "near_data.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The contiguous states, as a box: some of it is sea or the neighbours, which costs the
// pairing nothing it would not pay on land.
constexpr double south = 25.0, north = 49.0, west = -124.5, east = -67.0;
// Real towers gather round AM sites: this share of the structures stands within 4 km of one.
constexpr double clustered_share = 0.1;

// Owns one open output file: the constructor throws if it cannot be opened, and the destructor
// closes it. Copying is deleted because two owners would close the same FILE twice.
class file_out {
public:
    explicit file_out(const std::string& path) : file_(std::fopen(path.c_str(), "wb"))
    {
        if (!file_)
            throw std::runtime_error("cannot write " + path);
    }
    ~file_out() { std::fclose(file_); }
    file_out(const file_out&) = delete;
    file_out& operator=(const file_out&) = delete;
    void line(const std::string& text)
    {
        // The file is opened in binary mode, so the CR LF goes out exactly as written here, after
        // the `|^|` mark in the LMS tables.
        std::fputs(text.c_str(), file_);
        std::fputs("\r\n", file_);
    }

private:
    std::FILE* file_;
};

struct dms {
    int degrees, minutes;
    double seconds;
};

// Drops the sign, so the caller writes the hemisphere letter. Rounding to tenths of a second comes
// before the split, so a carry reaches the minutes and degrees: 39.99999 becomes 1440000 tenths,
// giving 40 0 0.0 rather than 39 59 60.0.
dms to_dms(double degrees)
{
    double tenths = std::round(std::fabs(degrees) * 36000.0);
    int d = static_cast<int>(tenths / 36000.0);
    tenths -= d * 36000.0;
    int m = static_cast<int>(tenths / 600.0);
    return {d, m, (tenths - m * 600.0) / 10.0};
}

std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

struct site {
    double lat, lon;
};

// Appends each station's position to `sites`, which write_structures needs afterwards.
void write_stations(const std::string& dir, const near_data_size& size, std::mt19937_64& random,
    std::vector<site>& sites)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    file_out facility(dir + "/gis_facility.dat"), application(dir + "/gis_application.dat"),
        ant_sys(dir + "/gis_am_ant_sys.dat"), towers(dir + "/gis_am_towers.dat"), augs(dir + "/gis_am_augs.dat");
    facility.line("comm_city|comm_state|eeo_rpt_ind|fac_address1|fac_address2|fac_callsign|fac_channel|fac_city|"
                  "fac_country|fac_frequency|fac_service|fac_state|fac_status_date|fac_type|facility_id|"
                  "lic_expiration_date|fac_status|fac_zip1|fac_zip2|station_type|assoc_facility_id|"
                  "callsign_eff_date|tsid_ntsc|tsid_dtv|digital_status|sat_tv|network_affil|nielsen_dma|"
                  "tv_virtual_channel|last_change_date|^|");
    application.line("app_arn|app_service|application_id|facility_id|file_prefix|comm_city|comm_state|"
                     "fac_frequency|station_channel|fac_callsign|general_app_service|app_type|paper_filed_ind|"
                     "dtv_type|frn|shortform_app_arn|shortform_file_prefix|corresp_ind|assoc_facility_id|"
                     "network_affil|sat_tv_ind|comm_county|comm_zip1|comm_zip2|app_code|last_change_date|^|");
    ant_sys.line("am_dom_status|ant_dir_ind|ant_mode|ant_sys_id|application_id|aug_count|augmented_ind|"
                 "bad_data_switch|biased_lat|biased_long|domestic_pattern|dummy_data_switch|efficiency_restricted|"
                 "efficiency_theoretical|eng_record_type|feed_circ_other|feed_circ_type|grandfathered_ind|"
                 "hours_operation|last_update_date|lat_deg|lat_dir|lat_min|lat_sec|lat_whole_secs|lon_deg|lon_dir|"
                 "lon_min|lon_sec|lon_whole_secs|mainkey|power|q_factor|q_factor_custom_ind|rms_augmented|"
                 "rms_standard|rms_theoretical|specified_hrs_range|tower_count|^|");
    towers.line("ant_sys_id|elec_hgt_deg|field_ratio|orientation_deg|phasing_deg|spacing_deg|top_loaded_switch|"
                "topload_a|topload_b|topload_c|topload_d|tower_num|tower_ref_switch|^|");
    // Only the header is written to this table, in keeping with the aug_count of 0 in each antenna
    // row.
    augs.line("ant_sys_id|azimuth_deg|radiation_aug|span_deg|^|");
    for (int i = 0; i < size.antenna_systems; i++) {
        site at{south + (north - south) * unit(random), west + (east - west) * unit(random)};
        sites.push_back(at);
        // These ids join the tables: facility to application by facility_id, application to
        // antenna system by application_id, antenna system to towers by ant_sys_id.
        std::string facility_id = std::to_string(100000 + i), application_id = std::to_string(5000000 + i),
                    ant_sys_id = std::to_string(7000000 + i), call = "KZ" + std::to_string(i);
        int khz = 540 + 10 * static_cast<int>(random() % 118);
        bool directional = unit(random) < size.directional_share;
        int tower_count = directional ? 2 + static_cast<int>(random() % 5) : 1;
        double power = directional ? 1.0 + std::round(49.0 * unit(random)) : 0.25 + std::round(9.0 * unit(random));
        // A directional RMS grows with the square root of power, so 25 gives 1500; the other
        // stations get 280 to 340 whatever their power.
        double rms = directional ? 300.0 * std::sqrt(power) : 280.0 + 60.0 * unit(random);
        facility.line("TOWN|KS||||" + call + "|||US|" + std::to_string(khz) + "|AM|KS|2015-01-02||" + facility_id +
            "|2029-06-01|LICEN|||M|0|2015-01-02|0|0||||||2021-03-04|^|");
        application.line("BL" + std::to_string(10000000 + i) + "|AM|" + application_id + "|" + facility_id +
            "|BL|TOWN|KS|" + std::to_string(khz) + "||" + call + "|AM|L|N|||||||||||||2021-03-04|^|");
        dms la = to_dms(at.lat), lo = to_dms(at.lon);
        // The biased position is latitude plus 90 and 180 minus longitude, so 40, -100 becomes 130
        // and 280. N and W are fixed text, which holds because the box lies north of the equator
        // and west of Greenwich.
        ant_sys.line(std::string("L|") + (directional ? "D|DA1|" : "N|ND1|") + ant_sys_id + "|" + application_id +
            "|0|N||" + fixed(at.lat + 90.0, 6) + "|" + fixed(180.0 - at.lon, 6) + "|" + (directional ? "T" : "") +
            "||||C||||U|2021-03-04|" + std::to_string(la.degrees) + "|N|" + std::to_string(la.minutes) + "|" +
            fixed(la.seconds, 1) + "|" + std::to_string(static_cast<int>(std::fabs(at.lat) * 3600.0)) + "|" +
            std::to_string(lo.degrees) + "|W|" + std::to_string(lo.minutes) + "|" + fixed(lo.seconds, 1) + "|" +
            std::to_string(static_cast<int>(std::fabs(at.lon) * 3600.0)) + "||" + fixed(power, 2) + "|||||" +
            fixed(rms, 1) + "||" + std::to_string(tower_count) + "|^|");
        // With `directional` in the condition, a non-directional station gets no tower rows,
        // though its antenna row says tower_count 1.
        for (int t = 1; directional && t <= tower_count; t++) {
            // The first tower is the reference for the others: field ratio 1, with orientation,
            // phasing and spacing all 0.
            bool first = t == 1;
            towers.line(ant_sys_id + "|" + fixed(60.0 + 120.0 * unit(random), 1) + "|" +
                fixed(first ? 1.0 : 0.3 + 0.7 * unit(random), 3) + "|" + fixed(first ? 0.0 : 360.0 * unit(random), 1) +
                "|" + fixed(first ? 0.0 : -180.0 + 360.0 * unit(random), 1) + "|" +
                fixed(first ? 0.0 : 60.0 + 120.0 * unit(random), 1) + "|0|||||" + std::to_string(t) + "|" +
                (t > 2 && t % 2 ? "1" : "0") + "|^|");
        }
    }
}

// Needs a non-empty `sites`, because the clustered branch takes a remainder by its size.
void write_structures(
    const std::string& dir, const near_data_size& size, std::mt19937_64& random, const std::vector<site>& sites)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
    const char* const types[] = {"GTOWER", "MTOWER", "LTOWER", "TOWER", "POLE", "BANT", "TANK", "3TA2"};
    file_out ra(dir + "/RA.dat"), co(dir + "/CO.dat"), en(dir + "/EN.dat");
    for (int i = 0; i < size.structures; i++) {
        site at{south + (north - south) * unit(random), west + (east - west) * unit(random)};
        if (unit(random) < clustered_share) {
            const site& near = sites[random() % sites.size()];
            // Overwrites the position drawn above with a point at a random bearing and under 4 km
            // from the chosen station. Distance, not area, is drawn evenly, so structures crowd
            // towards the station, and a few may fall just outside the box.
            wgs84.Direct(near.lat, near.lon, 360.0 * unit(random), 4000.0 * unit(random), at.lat, at.lon);
        }
        // The same three ids open the RA, CO and EN rows of a structure, tying them together.
        std::string registration = std::to_string(1000000 + i), usi = std::to_string(20000000 + i),
                    file = "A" + std::to_string(3000000 + i);
        // The product of two draws favours low structures: heights run from 10 to 310 but average
        // about 85.
        double overall = 10.0 + 300.0 * unit(random) * unit(random);
        double ground = 100.0 + 1500.0 * unit(random);
        // The second draw happens only when the first misses, so the shares are about 85% C, 9% G
        // and 6% I.
        std::string status = unit(random) < 0.85 ? "C" : unit(random) < 0.6 ? "G" : "I";
        ra.line("RA|REG|" + file + "|" + registration + "|" + usi + "|NE||I|" + status +
            "|01/15/2020|01/15/2020|02/01/2020|06/30/2020||06/30/2020|C||Pat||Example||Tower Manager|Y|" +
            std::to_string(i) + " SAMPLE ROAD|TESTVILLE|KS|20999|66999|" + fixed(overall - 3.0, 1) + "|" +
            fixed(ground, 1) + "|" + fixed(overall, 1) + "|" + fixed(ground + overall, 1) + "|" + types[i % 8] +
            "|12/01/2019|2019-ACE-0001-OE|70/7460-1L|1|4, 8, 13|7|||N|01/15/2020||||||");
        dms la = to_dms(at.lat), lo = to_dms(at.lon);
        // Total seconds are rebuilt from the rounded parts so that both forms of the position
        // agree: 40 30 15.5 gives 145815.5.
        co.line("CO|REG|" + file + "|" + registration + "|" + usi + "|T|" + std::to_string(la.degrees) + "|" +
            std::to_string(la.minutes) + "|" + fixed(la.seconds, 1) + "|N|" +
            fixed(la.degrees * 3600.0 + la.minutes * 60.0 + la.seconds, 1) + "|" + std::to_string(lo.degrees) +
            "|" + std::to_string(lo.minutes) + "|" + fixed(lo.seconds, 1) + "|W|" +
            fixed(lo.degrees * 3600.0 + lo.minutes * 60.0 + lo.seconds, 1) + "||");
        // Taking the index modulo 5000 makes owners repeat: with 200000 structures, each name
        // appears on 40 rows.
        en.line("EN|REG|" + file + "|" + registration + "|" + usi + "|O|L||L" + std::to_string(90000000 + i) +
            "|Example Tower Holdings " + std::to_string(i % 5000) +
            " LLC|||||5555550101||towers@example.com|1 EXAMPLE PLAZA|SUITE 100||TESTVILLE|KS|66999|Pat Example|" +
            std::to_string(9000000000LL + i));
    }
}

} // namespace

void near_data_write(const std::string& dir, const near_data_size& size)
{
    std::filesystem::create_directories(dir + "/asr");
    std::filesystem::create_directories(dir + "/lms");
    // The fixed seed makes repeated runs of the same build produce the same data for the same
    // sizes.
    std::mt19937_64 random(28);
    std::vector<site> sites;
    write_stations(dir + "/lms", size, random, sites);
    write_structures(dir + "/asr", size, random, sites);
}
