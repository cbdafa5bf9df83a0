// Distance and direction between two positions in decimal degrees (negative west and south).
#pragma once

struct geodesic_line {
    double distance_km; // along the geodesic on the WGS84 ellipsoid
    double azimuth_deg; // initial azimuth at the station, 0 up to but not including 360
};

geodesic_line station_to_structure(double station_lat, double station_lon, double lat, double lon);
