"""Article pages and video pages of the sample catalogue.

Body blocks are written as small tuples that make_catalogue.py turns into PageContent records:
  ("text", title, markup)            a text block (markup: <b>, <i>, <ul><li>, &amp;, &nbsp;, \\r\\n)
  ("image", picture key, caption)    a picture (picture key: one of PAGE_PICTURES)
  ("video", clip key)                a regular video file (clip key: one of PAGE_CLIPS) with its still
  ("interactive", video key)         a video block that names an interactive video
  ("recipe", uid)                    an embedded recipe card
  ("cta", title, button_type, target)  a call-to-action button ("recipe", "article_page",
                                       "video_page" or "external")
"""

# key: (title, emoji, palette) of pictures used inside page bodies
PAGE_PICTURES = {
    "deeg-vouwen": ("Deeg vouwen", "🧈", ["#FBE7C6", "#E9A651"]),
    "appelboom": ("Appels uit de boomgaard", "🍏", ["#E2EFD9", "#5E9C76"]),
    "meelsoorten": ("Meel zonder gluten", "🌾", ["#FCEBD0", "#C98A3D"]),
    "bakkerstent": ("De bakkerstent", "⛺", ["#F9D3DA", "#C8385A"]),
    "oventhermometer": ("De oventhermometer", "🌡️", ["#FFE0BD", "#DB7436"]),
    "pakjesavond": ("Pakjesavond", "🎁", ["#F6DCE6", "#9E2443"]),
    "eiwit-kloppen": ("Stijf geklopt eiwit", "🥚", ["#FFF3C4", "#EBB63E"]),
    "kinderen-bakken": ("Samen bakken", "🧒", ["#E2EFD9", "#5E9C76"]),
    "fondant": ("Fondant uitrollen", "🎂", ["#F9D3DA", "#C8385A"]),
    "tempereren": ("Chocolade tempereren", "🍫", ["#EED9C4", "#8A5A44"]),
}

# key: (title, emoji, palette, captions) of regular page videos
PAGE_CLIPS = {
    "meringue": ("Jurytip: meringue", "🍋", ["#FFF3C4", "#EBB63E"],
                 ["Eiwit op kamertemperatuur", "Suiker lepel voor lepel", "Kloppen tot het glanst"]),
    "vlechten": ("Brood vlechten", "🥖", ["#FCEBD0", "#C98A3D"],
                 ["Rol drie gelijke strengen", "Leg ze bovenaan tegen elkaar", "Vlecht strak naar beneden"]),
    "tempereren": ("Chocolade tempereren", "🍫", ["#EED9C4", "#8A5A44"],
                   ["Smelt tot 45 °C", "Laat zakken tot 27 °C", "Verwarm terug tot 31 °C"]),
}

ARTICLES = [
    dict(uid=301, slug="luchtig-bladerdeeg", title="Zo krijg je je bladerdeeg luchtig", emoji="🥐",
         colors=["#FBE7C6", "#E9A651"], tags=["Technieken", "Tips"], created="2026-12-21T09:00:00Z",
         description="Koude boter, koude handen en geduld: de jury legt uit waarom bladerdeeg rijst.",
         content=[
             ("text", "Koud, kouder, koudst", "Bladerdeeg rijst doordat het water in de boter tussen de deeglagen verdampt. Smelt de boter, dan verdwijnen de lagen.\r\nWerk daarom:<ul><li>met boter recht uit de koelkast;</li><li>op een koel aanrecht;</li><li>met rustpauzes van 30&nbsp;minuten tussen het vouwen.</li></ul>"),
             ("image", "deeg-vouwen", "Na elke vouwbeurt gaat het deeg terug de koelkast in."),
             ("text", "Vouwen & draaien", "Rol het deeg uit tot een lange lap, vouw het in drieën en draai het een kwartslag. Herhaal dit vier keer. Zo krijg je honderden laagjes."),
             ("recipe", 1033),
             ("cta", "Bekijk de jurytip over meringue", "video_page", 402),
         ]),
    dict(uid=302, slug="geschiedenis-appeltaart", title="De geschiedenis van de appeltaart", emoji="🍎",
         colors=["#E2EFD9", "#5E9C76"], tags=["Achtergrond"], created="2026-12-18T09:00:00Z",
         description="Van kloosterkeuken tot verjaardagstafel: hoe de appeltaart zo Nederlands werd.",
         content=[
             ("text", "Een taart met een verhaal", "Al eeuwen bakken Nederlanders taarten met appels uit de eigen boomgaard. Vroeger waren suiker en kaneel kostbaar, en was een appeltaart echt iets voor een feestdag."),
             ("image", "appelboom", "Zure handappels houden hun vorm het best."),
             ("text", "Welke appel?", "Kies een stevige, zurige appel. Zoete appels worden snel moes. Meng gerust twee soorten: een zure voor de smaak en een zoete voor het sap."),
             ("recipe", 1001),
             ("cta", "Naar het recept van Sanne", "recipe", 1001),
         ]),
    dict(uid=303, slug="glutenvrij-tips", title="Glutenvrij bakken: tien tips", emoji="🌾",
         colors=["#FCEBD0", "#C98A3D"], tags=["Tips", "Glutenvrij"], created="2026-12-15T09:00:00Z",
         description="Wat je nodig hebt om zonder tarwe toch een luchtige cake te bakken.",
         content=[
             ("text", "Begin met de juiste meelsoort", "<ul><li>Gebruik een mix van rijstmeel, maismeel en aardappelzetmeel.</li><li>Voeg een bindmiddel toe, zoals psylliumvezel.</li><li>Laat beslag 10&nbsp;minuten staan zodat het meel vocht opneemt.</li></ul>"),
             ("image", "meelsoorten", "Rijst, mais, boekweit en amandel: allemaal zonder gluten."),
             ("text", "Let op besmetting", "Gebruik aparte zeven en bakvormen als iemand in huis coeliakie heeft. Een beetje bloem in de lucht is al genoeg."),
             ("recipe", 1042),
             ("cta", "Alle glutenvrije recepten", "external", "https://www.ovenfeest.example/recepten/glutenvrij"),
         ]),
    dict(uid=304, slug="achter-de-schermen", title="Achter de schermen in de bakkerstent", emoji="⛺",
         colors=["#F9D3DA", "#C8385A"], tags=["Achtergrond"], created="2026-12-12T09:00:00Z",
         description="Twaalf ovens, vierhonderd eieren per draaidag en een afwasser die nooit stilstaat.",
         content=[
             ("text", "Een draaidag", "Een opnamedag begint om zes uur. Dan worden de werkbanken gevuld: meel, suiker, boter en <b>vierhonderd eieren</b>. De bakkers komen om acht uur."),
             ("image", "bakkerstent", "De tent staat elk seizoen in een andere tuin."),
             ("video", "vlechten"),
             ("cta", "Lees meer over ovens", "article_page", 305),
         ]),
    dict(uid=305, slug="oven-leren-kennen", title="Ken je oven", emoji="🌡️",
         colors=["#FFE0BD", "#DB7436"], tags=["Technieken", "Tips"], created="2026-12-09T09:00:00Z",
         description="Geen oven is gelijk. Met een oventhermometer weet je wat je oven echt doet.",
         content=[
             ("text", "Meten is weten", "Zet een oventhermometer midden in de oven en verwarm voor op 180&nbsp;°C. Kijk na 20&nbsp;minuten wat hij echt aangeeft. Veel ovens zitten er tien graden naast."),
             ("image", "oventhermometer", "Een thermometer kost minder dan een mislukte taart."),
             ("text", "Hete plekken", "Leg sneetjes wit brood verspreid over een rooster en rooster ze. Waar ze het eerst bruin worden, zit je hete plek."),
             ("cta", "Oventips van de jury (extern)", "external", "https://www.ovenfeest.example/oventips"),
         ]),
    dict(uid=306, slug="bakken-voor-sinterklaas", title="Feestelijk bakken voor Sinterklaas", emoji="🎁",
         colors=["#F6DCE6", "#9E2443"], tags=["Feestdagen"], created="2026-11-20T09:00:00Z",
         description="Kruidnoten, banketstaaf en gevulde speculaas: zo wordt pakjesavond een bakfeest.",
         content=[
             ("text", "Kruiden zelf mengen", "Meng voor speculaaskruiden kaneel, nootmuskaat, kruidnagel, gember, kardemom &amp; een snufje witte peper. Bewaar het mengsel in een goed sluitende pot."),
             ("image", "pakjesavond", "Zelfgebakken past in elke schoen."),
             ("recipe", 1032),
             ("recipe", 1034),
             ("cta", "Naar de banketstaaf", "recipe", 1033),
         ]),
    dict(uid=307, slug="eieren-scheiden-en-kloppen", title="Eieren scheiden, kloppen en spatelen", emoji="🥚",
         colors=["#FFF3C4", "#EBB63E"], tags=["Technieken"], created="2026-12-06T09:00:00Z",
         description="De basis van elke biscuit en meringue, stap voor stap.",
         content=[
             ("text", "Scheiden", "Scheid eieren koud, dan breekt de dooier minder snel. Klop ze op kamertemperatuur, dan wordt het schuim hoger."),
             ("image", "eiwit-kloppen", "Stijf genoeg als je de kom om kunt keren."),
             ("video", "meringue"),
             ("cta", "Bekijk: chocolade tempereren", "video_page", 405),
         ]),
    dict(uid=308, slug="bakken-met-kinderen", title="Bakken met kinderen", emoji="🧒",
         colors=["#E2EFD9", "#5E9C76"], tags=["Tips", "Feestdagen"], created="2026-12-03T09:00:00Z",
         description="Meel op de vloer hoort erbij. Vijf recepten die kinderen bijna zelf kunnen maken.",
         content=[
             ("text", "Laat ze meten", "Kinderen leren rekenen van wegen en meten. Geef ze een eigen kom en laat ze de droge ingrediënten afwegen."),
             ("image", "kinderen-bakken", "Uitsteken is het leukste werk."),
             ("recipe", 1030),
             ("recipe", 1017),
             ("cta", "Stuur je foto in", "external", "https://www.ovenfeest.example/insturen"),
         ]),
]

VIDEO_PAGES = [
    dict(uid=401, slug="kijk-terug-finale", title="Kijk terug: de finale", emoji="🏆",
         colors=["#FFF3C4", "#EBB63E"], tags=["Kijk terug"], created="2026-12-20T20:00:00Z",
         video="ovf_s04e12_finale",
         description="Drie bakkers, één showstopper en een jury die het niet makkelijk had.",
         content=[
             ("text", "De opdracht", "De finalisten bakten een taart van minstens drie verdiepingen met het thema <i>thuis</i>."),
             ("recipe", 1037),
             ("cta", "Lees: achter de schermen", "article_page", 304),
         ]),
    dict(uid=402, slug="jurytip-meringue", title="Jurytip: de perfecte meringue", emoji="🍋",
         colors=["#FFF3C4", "#EBB63E"], tags=["Jurytips", "Technieken"], created="2026-12-17T20:00:00Z",
         video_url="meringue",
         description="Glanzend, stevig en zonder suikerkorrels: zo klop je meringue.",
         content=[
             ("text", "Drie regels", "<ul><li>Een vetvrije kom.</li><li>Eiwit op kamertemperatuur.</li><li>Suiker pas toevoegen als het eiwit schuimt.</li></ul>"),
             ("video", "meringue"),
             ("recipe", 1003),
         ]),
    dict(uid=403, slug="kerststol-vouwen", title="Zo vouw je een kerststol", emoji="🎄",
         colors=["#FBE7C6", "#E9A651"], tags=["Technieken", "Feestdagen"], created="2026-12-22T08:00:00Z",
         interactive="kerststol",
         description="Volg Sanne stap voor stap in deze interactieve video.",
         content=[
             ("text", "Interactief", "Tik tijdens de video op de knoppen voor extra uitleg, of wissel van camera."),
             ("interactive", "kerststol"),
             ("recipe", 1024),
             ("cta", "Naar het recept", "recipe", 1024),
         ]),
    dict(uid=404, slug="oliebollen-met-kees", title="Oliebollen draaien met Kees", emoji="🧆",
         colors=["#FCEBD0", "#C98A3D"], tags=["Bakkers", "Feestdagen"], created="2026-12-19T20:00:00Z",
         video="ovf_extra_oliebollen",
         description="Kees laat zien hoe je met twee lepels mooie ronde bollen draait.",
         content=[
             ("text", "Het geheim van Kees", "Doop je lepels steeds even in de hete olie, dan glijdt het beslag er vanzelf af."),
             ("recipe", 1028),
             ("cta", "Meer over de bakkers", "external", "https://www.ovenfeest.example/bakkers"),
         ]),
    dict(uid=405, slug="chocolade-tempereren", title="Chocolade tempereren", emoji="🍫",
         colors=["#EED9C4", "#8A5A44"], tags=["Jurytips", "Technieken"], created="2026-12-14T20:00:00Z",
         video_url="tempereren",
         description="Waarom chocolade gaat glanzen en knappen als je hem tempereert.",
         content=[
             ("text", "Temperaturen", "Pure chocolade: smelten tot 45&nbsp;°C, afkoelen tot 27&nbsp;°C en terug naar 31&nbsp;°C."),
             ("image", "tempereren", "Een marmeren plaat koelt snel en gelijkmatig."),
             ("video", "tempereren"),
             ("cta", "Naar de chocoladetaart", "recipe", 1002),
         ]),
    dict(uid=406, slug="brood-vlechten", title="Brood vlechten in vijf stappen", emoji="🥖",
         colors=["#FCEBD0", "#C98A3D"], tags=["Technieken"], created="2026-12-11T20:00:00Z",
         video_url="vlechten",
         description="Van drie strengen tot een glanzende vlecht.",
         content=[
             ("video", "vlechten"),
             ("text", "Tip", "Bestrijk de vlecht twee keer met ei: voor het rijzen en vlak voor het bakken."),
             ("recipe", 1011),
         ]),
    dict(uid=407, slug="bakkers-stellen-zich-voor", title="De bakkers stellen zich voor", emoji="👩‍🍳",
         colors=["#F9D3DA", "#C8385A"], tags=["Bakkers"], created="2026-12-08T20:00:00Z",
         video="ovf_s04_bakkers",
         description="Acht thuisbakkers, acht verhalen. Maak kennis met de bakkers van dit seizoen.",
         content=[
             ("text", "Acht bakkers", "Van verpleegkundige tot brandweerman: dit seizoen bakken acht mensen uit het hele land om de titel."),
             ("cta", "Lees de geschiedenis van de appeltaart", "article_page", 302),
             ("cta", "Kijk de finale terug", "video_page", 401),
         ]),
    dict(uid=408, slug="taart-bekleden-met-fondant", title="Taart bekleden met fondant", emoji="🎂",
         colors=["#F9D3DA", "#C8385A"], tags=["Jurytips"], created="2026-12-05T20:00:00Z",
         interactive="chocoladetaart",
         description="Strak, zonder plooien en zonder scheurtjes.",
         content=[
             ("text", "Voorbereiding", "Strijk de taart eerst glad af met botercrème en zet hem 30&nbsp;minuten koud."),
             ("image", "fondant", "Rol de fondant uit op poedersuiker, niet op bloem."),
             ("cta", "Naar de regenboogtaart", "recipe", 1037),
         ]),
]
