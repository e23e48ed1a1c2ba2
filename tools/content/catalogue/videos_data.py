"""The interactive videos of the sample catalogue: the tutorial and three recipe videos.

Each video is a folder named by its GUID. make_catalogue.py writes its data.json and adds every file
the nodes name to clips.json, so the generator makes them (videos as short clips with the Dutch
captions burnt in, images as single stills). Times are seconds on the video's own timeline.
"""

# Folder ids. The tutorial's id is the one the app's settings name as its tutorial video.
GUIDS = {
    "tutorial": "7b1e4c2a-9d3f-4e8b-a6c5-0f2d8e91b3a7",
    "appeltaart": "3f9a6d21-5c8e-4b7a-9e12-6d4c0b8a7f35",
    "kerststol": "c42e8b17-0a6d-4f93-b5e8-2a71d9c6e004",
    "chocoladetaart": "9e5d3a80-1b4f-47c6-8d2e-f3a6b7c1d258",
}

SITE = "https://www.ovenfeest.example"

# Anchoring values.
TOP_LEFT, TOP, TOP_RIGHT, MIDDLE_LEFT, MIDDLE, MIDDLE_RIGHT, BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = range(9)


def link_url(url):
    return {"Url": url, "InteractiveVideoLinkData": None}


def link_video(key, segment):
    return {"Url": "", "InteractiveVideoLinkData": {"InteractiveVideoId": GUIDS[key], "StartSegment": segment}}


# Every video: its pictures (main camera and overhead camera), its segments (chapter name, length),
# its main-track clips (file, start, end, captions), its secondary-track clips and its overlays.
# Overlays are (kind, name, start, end, fields).
VIDEOS = {
    "tutorial": dict(
        main_picture=("Zo werkt de bakvideo", "🎬", ["#FBF4EA", "#C8385A"]),
        alt_picture=("Andere camera", "🎥", ["#FBF4EA", "#5E9C76"]),
        segments=[("Welkom", 5.0), ("Hoofdstukken", 5.0), ("Camerastandpunt", 5.0)],
        main=[("tutorial-1.mp4", 0.0, 5.0, ["Welkom bij de bakvideo", "Tik op knoppen in beeld"]),
              ("tutorial-2.mp4", 5.0, 10.0, ["Elke stap is een hoofdstuk", "Herhaal een stap of ga door"]),
              ("tutorial-3.mp4", 10.0, 15.0, ["Wissel van camera", "met de cameraknop"])],
        secondary=[("tutorial-3-boven.mp4", 10.0, 15.0, ["Dit is het bovenaanzicht"])],
        overlays=[
            ("text", "Uitleg welkom", 0.5, 4.5, dict(Title="Welkom!", Subtitle="Bakken met video",
                                                     Text="Volg het recept stap voor stap.", Anchoring=MIDDLE)),
            ("button", "Meer uitleg", 6.0, 9.5, dict(Text="Meer uitleg", Anchoring=BOTTOM_RIGHT,
                                                     LinkData=link_url(SITE + "/bakvideo-uitleg"))),
            ("text", "Uitleg camera", 10.5, 14.5, dict(Title="Camera", Subtitle="",
                                                       Text="Tik rechtsboven om van camera te wisselen.",
                                                       Anchoring=TOP_RIGHT)),
        ]),
    "appeltaart": dict(
        main_picture=("Appeltaart bakken", "🍎", ["#FBE7C6", "#E9A651"]),
        alt_picture=("Bovenaanzicht", "🥧", ["#FBE7C6", "#C8385A"]),
        segments=[("Deeg maken", 8.0), ("Appels snijden", 8.0), ("Vullen en kruimelen", 8.0), ("Bakken", 8.0)],
        main=[("appeltaart-1.mp4", 0.0, 8.0, ["Stap 1: boter en suiker mengen", "Stap 2: het ei erdoor kneden"]),
              ("appeltaart-2.mp4", 8.0, 16.0, ["Stap 3: appels schillen", "Stap 4: in partjes snijden"]),
              # Two main-track clips share the third segment: the camera cuts halfway.
              ("appeltaart-3a.mp4", 16.0, 20.0, ["Stap 5: vulling in de vorm"]),
              ("appeltaart-3b.mp4", 20.0, 24.0, ["Stap 6: kruimel erover"]),
              ("appeltaart-4.mp4", 24.0, 32.0, ["Stap 7: 60-70 minuten bakken", "Laat de taart afkoelen"])],
        secondary=[("appeltaart-2-boven.mp4", 8.0, 16.0, ["Bovenaanzicht: partjes snijden"]),
                   ("appeltaart-4-boven.mp4", 24.0, 32.0, ["Bovenaanzicht: de oven in"])],
        overlays=[
            ("text", "Tip koude boter", 1.0, 5.0, dict(Title="Tip", Subtitle="Koude boter",
                                                       Text="Gebruik boter recht uit de koelkast.", Anchoring=TOP_LEFT)),
            ("image", "Beeld boter", 3.0, 7.0, dict(ImagePath="beeld-boter.jpg", Anchoring=BOTTOM_RIGHT,
                                                    IsStill=False, ContinueButtonText="", LinkData=None)),
            ("text", "Appelsoort", 9.0, 13.0, dict(Title="Welke appel?", Subtitle="Zuur en stevig",
                                                   Text="Zure appels houden hun vorm.", Anchoring=TOP)),
            ("button", "Naar kerststol", 11.0, 15.5, dict(Text="Ook lekker: kerststol", Anchoring=BOTTOM_LEFT,
                                                          LinkData=link_video("kerststol", 1))),
            ("image", "Still appels", 15.0, 15.9, dict(ImagePath="still-appels.jpg", Anchoring=MIDDLE,
                                                       IsStill=True, ContinueButtonText="Appels zijn klaar",
                                                       LinkData=None)),
            ("text", "Kruimel", 17.0, 22.0, dict(Title="Kruimel", Subtitle="Grof is goed",
                                                 Text="Laat wat grotere brokken heel.", Anchoring=TOP_RIGHT)),
            ("text", "Oventemperatuur", 25.0, 29.0, dict(Title="175 °C", Subtitle="Onderste rij",
                                                         Text="Bak de taart onder in de oven.", Anchoring=MIDDLE_LEFT)),
            ("button", "Recept openen", 26.0, 31.5, dict(Text="Bekijk het recept", Anchoring=BOTTOM_RIGHT,
                                                         LinkData=link_url(SITE + "/recepten/appeltaart-met-kaneelkruim"))),
        ]),
    "kerststol": dict(
        main_picture=("Kerststol bakken", "🎄", ["#FBE7C6", "#9E2443"]),
        alt_picture=("Dichtbij", "🍞", ["#FCEBD0", "#5E9C76"]),
        segments=[("Spijs maken", 8.0), ("Deeg kneden", 8.0), ("Rijzen", 6.0), ("Vouwen en bakken", 8.0)],
        main=[("kerststol-1.mp4", 0.0, 8.0, ["Stap 1: amandelen malen", "Stap 2: spijs kneden"]),
              ("kerststol-2a.mp4", 8.0, 12.0, ["Stap 3: deeg mengen"]),
              ("kerststol-2b.mp4", 12.0, 16.0, ["Stap 4: vruchten erdoor"]),
              ("kerststol-3.mp4", 16.0, 22.0, ["Stap 5: 1 uur laten rijzen"]),
              ("kerststol-4.mp4", 22.0, 30.0, ["Stap 6: spijs erin vouwen", "Stap 7: 40-45 minuten bakken"])],
        secondary=[("kerststol-2-dichtbij.mp4", 8.0, 16.0, ["Dichtbij: het deeg"]),
                   ("kerststol-4-dichtbij.mp4", 22.0, 30.0, ["Dichtbij: de vouw"])],
        overlays=[
            ("text", "Spijs rusten", 1.0, 6.0, dict(Title="Laat rusten", Subtitle="1 uur",
                                                    Text="Spijs wordt smeuïger als hij rust.", Anchoring=MIDDLE_RIGHT)),
            ("image", "Beeld sukade", 9.0, 14.0, dict(ImagePath="beeld-sukade.jpg", Anchoring=TOP_RIGHT,
                                                      IsStill=False, ContinueButtonText="",
                                                      LinkData=link_url(SITE + "/ingredienten/sukade"))),
            ("text", "Kneden", 9.5, 15.0, dict(Title="Kneden", Subtitle="10 minuten",
                                               Text="Tot het deeg soepel en glad is.", Anchoring=BOTTOM_LEFT)),
            ("image", "Still rijzen", 20.0, 21.5, dict(ImagePath="still-rijzen.jpg", Anchoring=MIDDLE,
                                                       IsStill=True, ContinueButtonText="", LinkData=None)),
            ("text", "Vouwen", 23.0, 27.0, dict(Title="Vouwen", Subtitle="Niet te strak",
                                                Text="Laat de stol ruimte om te rijzen.", Anchoring=BOTTOM)),
            ("button", "Naar chocoladetaart", 24.0, 29.5, dict(Text="Nog iets met chocolade?", Anchoring=TOP_LEFT,
                                                               LinkData=link_video("chocoladetaart", 2))),
            ("text", "Poedersuiker", 26.0, 29.8, dict(Title="Sneeuw", Subtitle="Poedersuiker",
                                                      Text="Bestuif de stol pas als hij koud is.",
                                                      Anchoring=BOTTOM_RIGHT, LinkData=None)),
            ("button", "Stol recept", 2.0, 7.5, dict(Text="Recept op de site", Anchoring=BOTTOM_RIGHT,
                                                     LinkData=link_url(SITE + "/recepten/kerststol"))),
        ]),
    "chocoladetaart": dict(
        main_picture=("Chocoladetaart bakken", "🍫", ["#EED9C4", "#8A5A44"]),
        alt_picture=("Bovenaanzicht", "🍰", ["#F9D3DA", "#8A5A44"]),
        segments=[("Bodem bakken", 8.0), ("Ganache", 8.0), ("Afwerken", 8.0)],
        main=[("chocoladetaart-1.mp4", 0.0, 8.0, ["Stap 1: chocolade smelten", "Stap 2: 20-25 minuten bakken"]),
              ("chocoladetaart-2.mp4", 8.0, 16.0, ["Stap 3: room aan de kook", "Stap 4: 1 minuut laten staan"]),
              ("chocoladetaart-3.mp4", 16.0, 24.0, ["Stap 5: stapelen", "Stap 6: frambozen erop"])],
        secondary=[("chocoladetaart-1-boven.mp4", 0.0, 8.0, ["Bovenaanzicht: het beslag"]),
                   ("chocoladetaart-3-boven.mp4", 16.0, 24.0, ["Bovenaanzicht: de taart"])],
        overlays=[
            ("text", "Au bain-marie", 1.0, 6.0, dict(Title="Au bain-marie", Subtitle="Zacht vuur",
                                                     Text="Laat het water niet koken.", Anchoring=TOP_LEFT)),
            ("text", "Ganache glans", 9.0, 14.0, dict(Title="Glans", Subtitle="Roer vanuit het midden",
                                                      Text="Zo wordt de ganache glad.", Anchoring=MIDDLE,
                                                      LinkData=link_url(SITE + "/technieken/ganache"))),
            ("image", "Beeld frambozen", 9.5, 13.5, dict(ImagePath="beeld-frambozen.jpg", Anchoring=BOTTOM_LEFT,
                                                         IsStill=False, ContinueButtonText="",
                                                         LinkData=link_video("appeltaart", 3))),
            ("image", "Still gelaagd", 18.0, 19.0, dict(ImagePath="still-lagen.jpg", Anchoring=MIDDLE,
                                                        IsStill=True, ContinueButtonText="Verder met afwerken",
                                                        LinkData=None)),
            ("text", "Koelkast", 17.0, 22.0, dict(Title="Opstijven", Subtitle="1 uur koud",
                                                  Text="Dan snijd je strakke punten.", Anchoring=BOTTOM)),
            ("button", "Terug naar appeltaart", 19.5, 23.5, dict(Text="Bekijk ook: appeltaart", Anchoring=TOP_RIGHT,
                                                                 LinkData=link_video("appeltaart", 0))),
            ("button", "Recept chocoladetaart", 2.0, 7.0, dict(Text="Bekijk het recept", Anchoring=BOTTOM_RIGHT,
                                                               LinkData=link_url(SITE + "/recepten/chocoladetaart"))),
        ]),
}

# Captions of the still and overlay images, keyed by file name.
IMAGE_CAPTIONS = {
    "beeld-boter.jpg": "Koude boter in blokjes",
    "still-appels.jpg": "Zo dun snijd je de partjes",
    "beeld-sukade.jpg": "Sukade en rozijnen",
    "still-rijzen.jpg": "Na 1 uur: twee keer zo groot",
    "beeld-frambozen.jpg": "Verse frambozen",
    "still-lagen.jpg": "Drie lagen, twee keer jam",
}
