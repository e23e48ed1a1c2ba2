"""Bakers, episodes, books, tags, the poll and the photo frames of the sample catalogue."""

SITE = "https://www.ovenfeest.example"

# uid, candidate_id, name, subtitle, introduction, active, emoji, palette
CANDIDATES = [
    (201, 1, "Sanne de Vries", "Verpleegkundige uit Zwolle",
     "Sanne bakt om tot rust te komen na een nachtdienst. Haar specialiteit: taarten met fruit uit de eigen tuin.",
     True, "👩‍🍳", ["#F9D3DA", "#C8385A"]),
    (202, 2, "Youssef Amrani", "Student werktuigbouwkunde uit Tilburg",
     "Youssef rekent elk recept eerst na. Hij houdt van strakke meringue en brood met een open kruim.",
     True, "👨‍🍳", ["#FBE7C6", "#E9A651"]),
    (203, 3, "Marieke Bos", "Boerin uit Drenthe",
     "Marieke bakt met meel van de molen in het dorp en een zuurdesemstarter die al acht jaar meegaat.",
     False, "👩‍🌾", ["#E2EFD9", "#5E9C76"]),
    (204, 4, "Daan Kuipers", "Basisschoolleraar uit Haarlem",
     "Daan bakt elke vrijdag met zijn klas. Koekjes zijn zijn sterkste punt, taarten zijn grootste uitdaging.",
     True, "🧑‍🏫", ["#FFF3C4", "#EBB63E"]),
    (205, 5, "Priya Ramdin", "Apotheker uit Den Haag",
     "Priya weegt alles op de tiende gram en werkt het liefst met chocolade. Haar taarten zijn kleine kunstwerken.",
     True, "👩‍🔬", ["#EED9C4", "#8A5A44"]),
    (206, 6, "Kees van Dijk", "Gepensioneerd loodgieter uit Venlo",
     "Kees bakt de recepten van zijn oma en is op oudejaarsdag niet weg te slaan bij de frituurpan.",
     False, "👴", ["#FCEBD0", "#C98A3D"]),
    (207, 7, "Lotte Jansen", "Grafisch ontwerper uit Utrecht",
     "Lotte versiert alles wat ze bakt. Ze bakt ook voor haar zus, die geen zuivel verdraagt.",
     True, "👩‍🎨", ["#F6DCE6", "#9E2443"]),
    (208, 8, "Bram Hoekstra", "Brandweerman uit Leeuwarden",
     "Bram bakt voor de hele kazerne: grote platen, stevig brood en hartige taarten.",
     False, "👨‍🚒", ["#FFE0BD", "#DB7436"]),
]

# number, title, broadcast date and time (UTC, ISO 8601)
EPISODES = [
    (1, "Aflevering 1: Klassiekers", "2026-09-05T18:30:00Z"),
    (2, "Aflevering 2: Koekjesweek", "2026-09-12T18:30:00Z"),
    (3, "Aflevering 3: Chocolade", "2026-09-19T18:30:00Z"),
    (4, "Aflevering 4: Vrij van", "2026-09-26T18:30:00Z"),
    (5, "Aflevering 5: Oma's recepten", "2026-10-03T18:30:00Z"),
    (6, "Aflevering 6: Broodweek", "2026-10-10T18:30:00Z"),
    (7, "Aflevering 7: Hartig", "2026-10-17T18:30:00Z"),
    (8, "Aflevering 8: Lente in de tent", "2026-10-24T18:30:00Z"),
    (9, "Aflevering 9: Kerst", "2026-10-31T18:30:00Z"),
    (10, "Aflevering 10: Feestdagen", "2026-11-07T18:30:00Z"),
    (11, "Aflevering 11: Halve finale", "2026-11-14T18:30:00Z"),
    (12, "Aflevering 12: Finale", "2026-11-21T18:30:00Z"),
]

# title, source, address
BOOKS = [
    ("Ovenfeest: het bakboek van seizoen 4", "Uitgeverij Deegroller", SITE + "/boek/seizoen-4"),
    ("Ovenfeest Basis: bakken zonder poespas", "Uitgeverij Deegroller", SITE + "/boek/basis"),
]

ARTICLE_TAGS = [(501, "Technieken"), (502, "Achtergrond"), (503, "Tips"), (504, "Feestdagen"), (505, "Glutenvrij")]
VIDEO_TAGS = [(601, "Kijk terug"), (602, "Jurytips"), (603, "Technieken"), (604, "Bakkers"), (605, "Feestdagen")]

POLL = dict(
    uid=701,
    question="Wat bak jij dit jaar met de kerst?",
    description="Stem op je favoriete kerstbaksel. De uitslag zie je meteen na je stem.",
    end_in_hours=72,
    answers=[
        (711, "Kerststol", "🎄", ["#FBE7C6", "#E9A651"], 412),
        (712, "Kerstkransjes", "⭐", ["#F6DCE6", "#9E2443"], 268),
        (713, "Kerststronk", "🪵", ["#EED9C4", "#8A5A44"], 351),
        (714, "Kersttulband", "🍒", ["#F9D3DA", "#C8385A"], 127),
    ],
)

# The app carries frames "01" to "22"; the service offers most of them in its own order, and one frame
# that no app version carries, which the app must skip.
PHOTO_FRAME_IDS = ["03", "01", "02", "04", "05", "06", "07", "08", "09", "10", "11",
                   "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "99"]
