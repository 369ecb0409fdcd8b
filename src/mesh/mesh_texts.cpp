/*
 * Supplies the progress tray's wording for the stages of a mesh run, in Polish and English. Each
 * stage function builds its full set of strings afresh for the language asked for. TrayTextIn goes
 * the other way: it recognises a set already on display and returns the same stage in another
 * language, so it depends on the stages differing in title or text.
 */
#include "mesh/mesh_texts.h"
#include "core/language.h"

namespace kelta {

MeshTrayText MeshingTrayText(int language) {
    return {
        Tr(language, "Czekaj...", "Wait..."), QString(),
        Tr(language,
           "Trwa generowanie siatki MES. Po prawidłowej generacji zostanie ona narysowana, a w zakładce "
           "MODEL "
           "pojawi się ikona OBLICZ. Wybierz rodzaj analizy i kliknij klawisz OBLICZ. Aby wrócić do widoku "
           "modelu naciśnij klawisz MODEL (pojawi się zamiast klawisza Gen.MES). Generacja może trochę "
           "potrwać. Bądź cierpliwy.",
           "The mesh is generating. After proper generation its will be drawn, and in the overlap MODEL "
           "will "
           "appear RUN icon. Choose kind of analysis and click button RUN. If you want return to the model "
           "click button MODEL (it appears instead of button Gen.MES). The generation can take a few "
           "minutes. Be patient."),
        Tr(language, "Przerwij", "Break")};
}

// Shares its title with the meshing stage, so only the body tells the two apart.
MeshTrayText LoadsTrayText(int language) {
    return {Tr(language, "Czekaj...", "Wait..."), QString(),
            Tr(language, "Trwa generowanie obciążeń. Generacja może trochę potrwać. Bądź cierpliwy.",
               "The loads are generating. The generation can take a few minutes. Be patient."),
            Tr(language, "Przerwij", "Break")};
}

// The one stage whose second string is filled; it names the button that the end of the body refers
// to. The title is the same in both languages.
MeshTrayText DoneTrayText(int language) {
    return {
        Tr(language, "OK...", "OK..."), Tr(language, "OBLICZ", "RUN"),
        Tr(language,
           "Wygenerowano siatkę MES. W zakładce MODEL pojawiła się ikona OBLICZ. Wybierz rodzaj analizy i "
           "kliknij klawisz OBLICZ. Aby wrócić do widoku modelu naciśnij klawisz MODEL (pojawi się zamiast "
           "klawisza Gen.MES). Możesz też kliknąć klawisz OBLICZ w tym okienku.",
           "The mesh has generated. In the overlap MODEL has appeared RUN icon. Choose kind of analysis and "
           "click button RUN. If you want return to the model click button MODEL (it appears instead of "
           "button Gen.MES). You can click button RUN in this window."),
        Tr(language, "Zamknij", "Close")};
}

MeshTrayText FailedTrayText(int language) {
    return {Tr(language, "Błąd...", "Error..."), QString(),
            Tr(language,
               "Siatka MES zawiera błędy opisane w oknie monitora. Popraw model i wygeneruj siatkę ponownie.",
               "The FEM mesh has errors listed in the monitor log. Correct the model and generate the mesh "
               "again."),
            Tr(language, "Zamknij", "Close")};
}

// Each stage is rebuilt in languages 0 and 1 and compared by title and body together. An English
// loads text passes the meshing stage, whose title matches but whose body does not, then matches
// the loads stage and comes back in the language asked for. A text altered after it was built
// matches nothing and is returned unchanged.
MeshTrayText TrayTextIn(const MeshTrayText& shown, int language) {
    for (MeshTrayText (*texts)(int) : {MeshingTrayText, LoadsTrayText, DoneTrayText, FailedTrayText})
        for (int from : {0, 1}) {
            const MeshTrayText t = texts(from);
            if (t.Title == shown.Title && t.Text == shown.Text) return texts(language);
        }
    return shown;
}

} // namespace kelta
