#!/usr/bin/env python3
"""A strict reader of the maps: reads a GeoJSON file by RFC 7946's rules or a KML file
by KML 2.2's, exits 1 naming the first rule broken, and otherwise prints the features
in one plain JSON form (kind of geometry, its rings or point, name, style and
properties as text) for the test to compare.

Usage: map_check.py geojson|kml FILE
"""
import json
import math
import sys
import xml.etree.ElementTree as ElementTree

KML = "{http://www.opengis.net/kml/2.2}"


class Broken(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Broken(message)


def check_position(position, where):
    check(isinstance(position, list) and len(position) in (2, 3), f"{where}: a position is [lon, lat]")
    for number in position:
        check(isinstance(number, (int, float)) and not isinstance(number, bool), f"{where}: {number!r} is no number")
        check(math.isfinite(number), f"{where}: {number!r} is not finite")
    lon, lat = position[0], position[1]
    check(-180 <= lon <= 180, f"{where}: longitude {lon} outside -180 to 180 (longitude first)")
    check(-90 <= lat <= 90, f"{where}: latitude {lat} outside -90 to 90")


def signed_area(ring):
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(ring, ring[1:])) / 2


def check_ring(ring, exterior, where):
    check(len(ring) >= 4, f"{where}: a linear ring has at least four positions")
    for position in ring:
        check_position(position, where)
    check(ring[0] == ring[-1], f"{where}: the ring is not closed")
    area = signed_area(ring)
    if exterior:
        check(area > 0, f"{where}: an exterior ring runs counter-clockwise")
    else:
        check(area < 0, f"{where}: a hole runs clockwise")


def check_polygon(rings, where):
    check(isinstance(rings, list) and rings, f"{where}: a polygon is a list of rings")
    for i, ring in enumerate(rings):
        check_ring(ring, i == 0, f"{where} ring {i}")
    return [ring for ring in rings]


def geometry_of(geometry, where):
    check(isinstance(geometry, dict), f"{where}: no geometry object")
    kind = geometry.get("type")
    coordinates = geometry.get("coordinates")
    if kind == "Point":
        check_position(coordinates, where)
        return {"type": "Point", "point": coordinates[:2]}
    if kind == "Polygon":
        return {"type": "Polygon", "polygons": [check_polygon(coordinates, where)]}
    if kind == "MultiPolygon":
        check(isinstance(coordinates, list) and coordinates, f"{where}: a MultiPolygon is a list of polygons")
        return {"type": "MultiPolygon", "polygons": [check_polygon(p, where) for p in coordinates]}
    raise Broken(f"{where}: geometry type {kind!r} is not drawn by the maps")


def reject_constant(name):
    raise Broken(f"{name} is not JSON")


def read_geojson(data):
    text = data.decode("utf-8")
    document = json.loads(text, parse_constant=reject_constant)
    check(isinstance(document, dict) and document.get("type") == "FeatureCollection", "not a FeatureCollection")
    check("crs" not in document, "RFC 7946 has no crs member")
    features = document.get("features")
    check(isinstance(features, list), "features is not a list")
    out = []
    for i, feature in enumerate(features):
        where = f"feature {i}"
        check(isinstance(feature, dict) and feature.get("type") == "Feature", f"{where}: not a Feature")
        properties = feature.get("properties")
        check(isinstance(properties, dict), f"{where}: properties is not an object")
        entry = geometry_of(feature.get("geometry"), where)
        entry["name"] = properties.get("name")
        entry["properties"] = properties
        out.append(entry)
    return out


def kml_positions(element, where):
    check(element is not None and element.text is not None, f"{where}: no coordinates")
    positions = []
    for triple in element.text.split():
        parts = triple.split(",")
        check(len(parts) in (2, 3), f"{where}: {triple!r} is not lon,lat[,alt]")
        position = [float(part) for part in parts]
        check_position(position, where)
        positions.append(position)
    return positions


def kml_geometry(placemark, where):
    point = placemark.find(KML + "Point")
    if point is not None:
        positions = kml_positions(point.find(KML + "coordinates"), where)
        check(len(positions) == 1, f"{where}: a Point has one position")
        return {"type": "Point", "point": positions[0][:2]}
    polygons = placemark.findall(".//" + KML + "Polygon")
    check(polygons, f"{where}: neither a Point nor Polygons")
    rings = []
    for polygon in polygons:
        ring = kml_positions(polygon.find(f"{KML}outerBoundaryIs/{KML}LinearRing/{KML}coordinates"), where)
        check_ring(ring, True, where)
        rings.append([ring])
    return {"type": "Polygon" if len(rings) == 1 else "MultiPolygon", "polygons": rings}


def read_kml(data):
    root = ElementTree.fromstring(data)
    check(root.tag == KML + "kml", f"the root is {root.tag}, not KML 2.2's kml")
    document = root.find(KML + "Document")
    check(document is not None, "no Document")
    style_ids = {style.get("id") for style in document.iter(KML + "Style")}
    out = []
    for i, placemark in enumerate(document.iter(KML + "Placemark")):
        where = f"placemark {i}"
        style = placemark.findtext(KML + "styleUrl")
        check(style is not None and style.startswith("#") and style[1:] in style_ids, f"{where}: style {style!r}")
        entry = kml_geometry(placemark, where)
        entry["name"] = placemark.findtext(KML + "name")
        entry["style"] = style[1:]
        entry["properties"] = {
            data.get("name"): data.findtext(KML + "value") or ""
            for data in placemark.iter(KML + "Data")
        }
        out.append(entry)
    return out


def main():
    kind, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as file:
        data = file.read()
    try:
        features = read_geojson(data) if kind == "geojson" else read_kml(data)
    except (Broken, ValueError, ElementTree.ParseError) as fault:
        print(f"{path}: {fault}", file=sys.stderr)
        return 1
    json.dump(features, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
