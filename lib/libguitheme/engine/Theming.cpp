/*
 * Loads the theme's colours and pictures into a Theming object's image members. Four tables built
 * by the constructor pair each member with an archive entry name. loadIcons reads PNG icons from
 * icon.z, and loadWidgets reads plain widget JPEGs, stretchable pictures and a separate home
 * picture. Every archive picture goes through loadPicture, which reads the declared size from the
 * bytes, lets admit refuse it by kind and by the theme's running byte total, then decodes it,
 * reads its stretch marks and scales it. store puts each result in its member, keeps held in step
 * and parks any replaced picture in retired until the destructor deletes it.
 */
#include "lib/libguitheme/engine/Theming.h"

#include "archive/FXArchiveBuffer.h"
#include "archive/FXArchiveCustom.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/engine/ThemeImageInfo.h"
#include "lib/libguitheme/engine/ThemeImageJPG.h"
#include "lib/libguitheme/engine/ThemeImagePNG.h"
#include "support/Log.h"

using namespace FX;

Theming* currentTheme = nullptr;

namespace {

// Colours of the theme, as setColors gives them.
const FXColor themeColors[25] = {
  0xffdfdbd7,  0xff141414,  0xffaa9ca3,  0xffffffff,  0xff000000,
  0xfff0f0f0,  0xffffeddb,  0xff282828,  0xffaa9ca3,  0xff282828,
  0xffaa9ca3,  0xffc6c6c6,  0xffa57e5e,  0xff595446,  0xffaa9ca3,
  0xffd9ab86,  0xffffffff,  0xffb8f6f6,  0xff4b0915,  0xffaa9ca3,
  0xff0091d5,  0xffffffff,  0xff6b6b6b,  0xfffdeef5,  0xffbababa,
};

// Streams are read through a buffer of this size.
const FXuint streamBuffer = 8192;

// The single-precision factors pictures are scaled by.
const FXfloat iconScale = 0.41f;
// Small icons read mostly the same entries as the large ones and are kept at this smaller factor;
// admit counts each at its scaled size.
const FXfloat smallIconScale = 0.23f;

// The width and height a picture file declares in its header; false when
// it is not a whole PNG (JPEG) file. Reads only the given bytes.
bool declaredSize(const FXArchiveBuffer& bytes, bool jpeg, FXint& w, FXint& h) {
  // An absent or empty buffer is not a picture; w and h are then left as the caller set them.
  if (!bytes.bytes() || bytes.length() <= 0) return false;
  FXMemoryStream store;
  // The stream is given the buffer's length, so the header walk cannot read past the entry's
  // bytes; const is dropped only for the toolkit's signature.
  store.open(FXStreamLoad, static_cast<FXuval>(bytes.length()), const_cast<FXuchar*>(bytes.bytes()));
  ThemeImageInfo info;
  const bool known = jpeg ? info.readJPG(store) : info.readPNG(store);
  store.close();
  // w and h are copied even when the check fails; callers test the result before using them.
  w = info.width;
  h = info.height;
  return known;
}

FXlong pixelBytes(const ThemeImage* image) {
  // A picture without pixels, such as one refused and left at 1 x 1, counts as no bytes, so held
  // only counts decoded pixels.
  if (!image || !image->getData()) return 0;
  // Width is widened to FXlong before multiplying, so large pictures do not overflow 32 bits.
  return static_cast<FXlong>(image->getWidth()) * image->getHeight() * static_cast<FXlong>(sizeof(FXColor));
}

// The size scaleBy gives a side.
FXlong scaledSide(FXint side, FXfloat factor) {
  // The product is truncated and raised to at least 1, and a factor of 0 or less means no scaling.
  // For example, side 100 at 0.23 gives 23, and side 1 at 0.23 gives 0.23, which truncates to 0
  // and is raised to 1.
  return factor > 0.0f ? FXMAX(static_cast<FXlong>(factor * static_cast<FXfloat>(side)), FXlong(1)) : side;
}

}  // namespace

// How one kind of picture is loaded and how large it may be.
struct Theming::PictureRule {
  const char* operation;  // Names the loader in log entries
  bool        jpeg;       // JPEG, else PNG
  FXuint      options;    // Image options of the picture
  FXlong      maxPixels;  // Largest picture accepted
  FXfloat     factor;     // Scale applied after loading; 0 for none
  bool        marks;      // Decode the stretch marks of the name
};

// Every image member starts null and held starts at 0, so store and the destructor can treat null
// as no picture.
Theming::Theming()
    : colors{}, logoselvar(nullptr), pelmoraDistribution(nullptr), fond_accueil(nullptr), accueil(nullptr),
      entete(nullptr), group0(nullptr), group1(nullptr), tab(nullptr), barre_bouton(nullptr),
      accueil_entete(nullptr), titre_vente(nullptr), titre_achat(nullptr), titre_article(nullptr),
      titre_caisse(nullptr), titre_configurer(nullptr), bouton(nullptr), bouton_dessus(nullptr),
      bouton_enfonce(nullptr), bouton_inactif(nullptr), bouton_fx_dessus(nullptr), page_pied(nullptr),
      back_menu(nullptr), groupbox(nullptr), back_bouton(nullptr), back_bouton_enfonce(nullptr),
      onglet_gauche_corps(nullptr), onglet_haut_corps(nullptr), bouton_menu_vente(nullptr),
      bouton_menu_achat(nullptr), bouton_menu_article(nullptr), bouton_menu_caisse(nullptr),
      bouton_menu_configurer(nullptr), bouton_menu_multi(nullptr), bouton_menu_vente_dessus(nullptr),
      bouton_menu_achat_dessus(nullptr), bouton_menu_article_dessus(nullptr), bouton_menu_caisse_dessus(nullptr),
      bouton_menu_configurer_dessus(nullptr), bouton_menu_multi_dessus(nullptr), bouton_clavier(nullptr),
      line_vertical(nullptr), bouton_titre1(nullptr), bouton_titre1_2(nullptr), bouton_titre1_3(nullptr),
      gestion_client(nullptr), gestion_fournisseur(nullptr), gestion_caisse(nullptr), gestion_stock(nullptr),
      gestion_configurer(nullptr), gestion_multi(nullptr), client_vente(nullptr), client_devis(nullptr),
      client_bon_achat(nullptr), client_retour(nullptr), client_client(nullptr), fournisseur_achat(nullptr),
      fournisseur_reception(nullptr), fournisseur_reservation(nullptr), fournisseur_retour(nullptr),
      fournisseur_controle(nullptr), fournisseur_retour_2(nullptr), caisse_caisse(nullptr),
      caisse_statistique(nullptr), caisse_edition(nullptr), stock_article(nullptr), stock_referentiel(nullptr),
      stock_entree(nullptr), stock_sortie(nullptr), stock_inventaire(nullptr), configurer_magasin(nullptr),
      configurer_materiel(nullptr), configurer_theme(nullptr), configurer_support(nullptr),
      configurer_service(nullptr), multi_connection(nullptr), multi_site(nullptr), divers_changer_vendeur(nullptr),
      divers_sauvegarde(nullptr), divers_quitter(nullptr), divers_clavier(nullptr), divers_fermer1(nullptr),
      divers_fleche_haut(nullptr), divers_fleche_bas(nullptr), divers_fleche_droite(nullptr),
      divers_fleche_gauche(nullptr), divers_nouveau(nullptr), divers_dossier(nullptr), divers_recharger(nullptr),
      message_erreur(nullptr), message_warning(nullptr), message_info(nullptr), etat_bloquer(nullptr),
      etat_selectionner(nullptr), etat_photo(nullptr), etat_poubelle2(nullptr), etat_ecommerce(nullptr),
      etat_catalogue(nullptr), etat_nouveau(nullptr), etat_cocher(nullptr), etat_prixnet(nullptr),
      etat_prixbloque(nullptr), poubelle(nullptr), prixnet(nullptr), prixbloque(nullptr), ecommerce(nullptr),
      catalogue(nullptr), dossier(nullptr), dossier_suppr(nullptr), prixnet_inactif_2(nullptr),
      prixnet_inactif(nullptr), prixnet_inactif_3(nullptr), prixnet_inactif_4(nullptr), afficher(nullptr),
      graphique(nullptr), n_1(nullptr), pourcentage(nullptr), client_vente_petit(nullptr),
      client_devis_petit(nullptr), client_bon_achat_petit(nullptr), client_retour_petit(nullptr),
      client_client_petit(nullptr), fournisseur_achat_petit(nullptr), fournisseur_reception_petit(nullptr),
      fournisseur_reservation_petit(nullptr), fournisseur_controle_petit(nullptr), fournisseur_retour_petit(nullptr),
      fournisseur_fournisseur_petit(nullptr), caisse_caisse_petit(nullptr), caisse_statistique_petit(nullptr),
      caisse_edition_petit(nullptr), stock_article_petit(nullptr), stock_referentiel_petit(nullptr),
      stock_entree_petit(nullptr), stock_sortie_petit(nullptr), stock_inventaire_petit(nullptr),
      configurer_magasin_petit(nullptr), configurer_materiel_petit(nullptr), configurer_theme_petit(nullptr),
      configurer_support_petit(nullptr), multi_connection_petit(nullptr), configurer_service_petit(nullptr),
      held(0) {
  // Each entry pairs a member's address with its archive entry name. Several members name the same
  // file (fournisseur_retour.png, prixnet_inactif.png), and each gets its own decoded image, so
  // the destructor deletes each member once.
  iconTable = {
    {&divers_changer_vendeur, "divers_changer_vendeur.png"},
    {&divers_sauvegarde, "divers_sauvegarde.png"},
    {&divers_quitter, "divers_quitter.png"},
    {&divers_fermer1, "divers_fermer1.png"},
    {&divers_fleche_haut, "divers_fleche_haut.png"},
    {&divers_fleche_bas, "divers_fleche_bas.png"},
    {&divers_fleche_droite, "divers_fleche_droite.png"},
    {&divers_fleche_gauche, "divers_fleche_gauche.png"},
    {&poubelle, "poubelle.png"},
    {&divers_nouveau, "divers_nouveau.png"},
    {&divers_dossier, "divers_dossier.png"},
    {&divers_recharger, "divers_recharger.png"},
    {&etat_bloquer, "etat_bloquer.png"},
    {&etat_selectionner, "etat_selectionner.png"},
    {&etat_photo, "etat_photo.png"},
    {&etat_poubelle2, "etat_poubelle2.png"},
    {&message_erreur, "message_erreur.png"},
    {&message_warning, "message_warning.png"},
    {&message_info, "message_info.png"},
    {&gestion_client, "gestion_client.png"},
    {&gestion_fournisseur, "gestion_fournisseur.png"},
    {&gestion_caisse, "gestion_caisse.png"},
    {&gestion_stock, "gestion_stock.png"},
    {&gestion_configurer, "gestion_configurer.png"},
    {&gestion_multi, "gestion_multi.png"},
    {&client_vente, "client_vente.png"},
    {&client_devis, "client_devis.png"},
    {&client_bon_achat, "client_bon_achat.png"},
    {&client_retour, "client_retour.png"},
    {&client_client, "client_client.png"},
    {&fournisseur_achat, "fournisseur_achat.png"},
    {&fournisseur_reception, "fournisseur_reception.png"},
    {&fournisseur_reservation, "fournisseur_reservation.png"},
    {&fournisseur_controle, "fournisseur_controle.png"},
    {&fournisseur_retour, "fournisseur_retour.png"},
    {&fournisseur_retour_2, "fournisseur_retour.png"},
    {&caisse_caisse, "caisse_caisse.png"},
    {&caisse_statistique, "caisse_statistique.png"},
    {&caisse_edition, "caisse_edition.png"},
    {&stock_article, "stock_article.png"},
    {&stock_referentiel, "stock_referentiel.png"},
    {&stock_entree, "stock_entree.png"},
    {&stock_sortie, "stock_sortie.png"},
    {&stock_inventaire, "stock_inventaire.png"},
    {&configurer_magasin, "configurer_magasin.png"},
    {&configurer_materiel, "configurer_materiel.png"},
    {&configurer_theme, "configurer_theme.png"},
    {&configurer_support, "configurer_support.png"},
    {&multi_connection, "multi_connection.png"},
    {&multi_site, "multi_site.png"},
    {&ecommerce, "ecommerce.png"},
    {&catalogue, "catalogue.png"},
    {&etat_ecommerce, "etat_ecommerce.png"},
    {&etat_catalogue, "etat_catalogue.png"},
    {&etat_nouveau, "etat_nouveau.png"},
    {&etat_cocher, "etat_cocher.png"},
    {&divers_clavier, "divers_clavier.png"},
    {&etat_prixnet, "etat_prixnet.png"},
    {&prixnet, "prixnet.png"},
    {&logoselvar, "logoselvar.png"},
    {&pelmoraDistribution, "pelmoraDistribution.png"},
    {&afficher, "afficher.png"},
    {&graphique, "graphique.png"},
    {&n_1, "n_1.png"},
    {&pourcentage, "pourcentage.png"},
    {&configurer_service, "configurer_service.png"},
    {&prixnet_inactif, "prixnet_inactif.png"},
    {&prixnet_inactif_2, "prixnet_inactif.png"},
    {&prixnet_inactif_3, "prixnet_inactif.png"},
    {&prixnet_inactif_4, "prixnet_inactif.png"},
    {&dossier, "dossier.png"},
    {&dossier_suppr, "dossier_suppr.png"},
    {&prixbloque, "prixbloque.png"},
    {&etat_prixbloque, "etat_prixbloque.png"},
  };
  // Small icons reuse the large icons' file names; loadIcons scales them by the smaller factor.
  smallIconTable = {
    {&client_vente_petit, "client_vente.png"},
    {&client_devis_petit, "client_devis.png"},
    {&client_bon_achat_petit, "client_bon_achat.png"},
    {&client_retour_petit, "client_retour.png"},
    {&client_client_petit, "client_client.png"},
    {&fournisseur_achat_petit, "fournisseur_achat.png"},
    {&fournisseur_reception_petit, "fournisseur_reception.png"},
    {&fournisseur_reservation_petit, "fournisseur_reservation.png"},
    {&fournisseur_controle_petit, "fournisseur_controle.png"},
    {&fournisseur_retour_petit, "fournisseur_retour.png"},
    {&fournisseur_fournisseur_petit, "fournisseur_fournisseur.png"},
    {&caisse_caisse_petit, "caisse_caisse.png"},
    {&caisse_statistique_petit, "caisse_statistique.png"},
    {&caisse_edition_petit, "caisse_edition.png"},
    {&stock_article_petit, "stock_article.png"},
    {&stock_referentiel_petit, "stock_referentiel.png"},
    {&stock_entree_petit, "stock_entree.png"},
    {&stock_sortie_petit, "stock_sortie.png"},
    {&stock_inventaire_petit, "stock_inventaire.png"},
    {&configurer_magasin_petit, "configurer_magasin.png"},
    {&configurer_materiel_petit, "configurer_materiel.png"},
    {&configurer_theme_petit, "configurer_theme.png"},
    {&configurer_support_petit, "configurer_support.png"},
    {&multi_connection_petit, "multi_connection.png"},
    {&configurer_service_petit, "configurer_service.png"},
  };
  // Plain widget backgrounds, loaded by loadWidgets as JPEG at full size with
  // ThemeImage::sharedKeep options.
  widgetTable = {
    {&entete, "entete.jpg"},
    {&tab, "tab.jpg"},
    {&group0, "group0.jpg"},
    {&group1, "group1.jpg"},
    {&barre_bouton, "barre_bouton.jpg"},
  };
  // Each name carries stretch marks between the base name and the extension, which decode reads
  // because the sliced rule sets marks. The extension chooses JPEG or PNG. The first entry must
  // stay first: loadWidgets keeps it at full size and scales every other one.
  slicedTable = {
    {&accueil, "accueil.H10.H20.H980.H990.V10.V20.jpg"},
    {&accueil_entete, "accueil_entete.H900.H1300.jpg"},
    {&titre_vente, "titre_vente.H20.H80.jpg"},
    {&titre_achat, "titre_achat.H20.H80.jpg"},
    {&titre_article, "titre_article.H20.H80.jpg"},
    {&titre_caisse, "titre_caisse.H20.H80.jpg"},
    {&titre_configurer, "titre_configurer.H20.H80.jpg"},
    {&bouton_menu_vente, "bouton_menu_vente.H50.H205.V30.V60.png"},
    {&bouton_menu_vente_dessus, "bouton_menu_vente_dessus.H50.H205.V30.V60.png"},
    {&bouton_menu_achat, "bouton_menu_achat.H50.H205.V30.V60.png"},
    {&bouton_menu_achat_dessus, "bouton_menu_achat_dessus.H50.H205.V30.V60.png"},
    {&bouton_menu_caisse, "bouton_menu_caisse.H50.H205.V30.V60.png"},
    {&bouton_menu_caisse_dessus, "bouton_menu_caisse_dessus.H50.H205.V30.V60.png"},
    {&bouton_menu_article, "bouton_menu_article.H50.H205.V30.V60.png"},
    {&bouton_menu_article_dessus, "bouton_menu_article_dessus.H50.H205.V30.V60.png"},
    {&bouton_menu_configurer, "bouton_menu_configurer.H50.H205.V30.V60.png"},
    {&bouton_menu_configurer_dessus, "bouton_menu_configurer_dessus.H50.H205.V30.V60.png"},
    {&bouton_menu_multi, "bouton_menu_multi.H50.H205.V30.V60.png"},
    {&bouton_menu_multi_dessus, "bouton_menu_multi_dessus.H50.H205.V30.V60.png"},
    {&bouton, "bouton.H15.H65.V18.V25.V40.V46.png"},
    {&bouton_dessus, "bouton_dessus.H15.H65.V18.V25.V40.V46.png"},
    {&bouton_enfonce, "bouton_enfonce.H15.H65.V18.V25.V40.V46.png"},
    {&bouton_inactif, "bouton_inactif.H15.H65.V18.V25.V40.V46.png"},
    {&bouton_fx_dessus, "bouton_fx_dessus.H20.H70.V20.V50.png"},
    {&page_pied, "page_pied.H20.H80.V20.V80.png"},
    {&back_menu, "back_menu.H40.H70.V40.V70.png"},
    {&groupbox, "groupbox.H20.H80.V20.V80.png"},
    {&onglet_gauche_corps, "onglet_gauche_corps.H20.H80.V20.V80.png"},
    {&onglet_haut_corps, "onglet_haut_corps.H20.H80.V20.V80.png"},
    {&bouton_clavier, "bouton_clavier.H15.H50.V15.V50.png"},
    {&line_vertical, "line_vertical.V5.V105.png"},
    {&bouton_titre1, "bouton_titre1.H50.H100.V12.V96.png"},
    {&bouton_titre1_2, "bouton_titre1.H50.H100.V12.V96.png"},
    {&bouton_titre1_3, "bouton_titre1.H50.H100.V12.V96.png"},
    {&back_bouton, "back_bouton.H30.H60.V30.V60.png"},
    {&back_bouton_enfonce, "back_bouton_enfonce.H30.H60.V30.V60.png"},
  };
}

void Theming::setColors(FXApp* app) {
  for (int i = 0; i < 25; ++i) colors[i] = themeColors[i];
  // Only seven of the 25 colours reach the application here; the rest are only kept in colors.
  app->setBaseColor(colors[0]);
  app->setForeColor(colors[4]);
  app->setBorderColor(colors[2]);
  app->setSelforeColor(colors[16]);
  app->setSelbackColor(colors[15]);
  app->setTipforeColor(colors[18]);
  app->setTipbackColor(colors[17]);
}

// A picture placed in its member. The one it replaces is kept: widgets may
// share its pixels (containers without marks, the icons of labels).
void Theming::store(ThemeImage** member, ThemeImage* image) {
  // Subtracting before retiring keeps held equal to the pixel bytes of the pictures now in
  // members, not of retired ones.
  if (*member) {
    held -= pixelBytes(*member);
    // Retired pictures are freed in the destructor.
    retired.push_back(*member);
  }
  *member = image;
  // image may be null or without pixels; pixelBytes then adds 0.
  held += pixelBytes(image);
}

// Whether a picture of w x h pixels may be decoded: within its kind's size
// and, at the size it will be kept, within what the theme may hold.
bool Theming::admit(const FXString& name, FXint w, FXint h, const PictureRule& rule) {
  // Both sides are widened before multiplying, so even a declared 65535 x 65535 is compared
  // without overflow.
  if (static_cast<FXlong>(w) * h > rule.maxPixels) {
    logMessage(FXString(rule.operation) + " : picture too large (" + FXStringVal(w) + "x" + FXStringVal(h) + ") " +
               name + "\n");
    return false;
  }
  // The budget uses the size after scaling, since that is what the theme keeps: a 100 x 100 icon
  // at 0.23 counts 23 x 23 x 4 = 2116 bytes, not 40000.
  const FXlong kept = scaledSide(w, rule.factor) * scaledSide(h, rule.factor) * static_cast<FXlong>(sizeof(FXColor));
  // held is a running total, so once maxThemeBytes is reached it is the pictures later in the load
  // order that are left out.
  if (held + kept > maxThemeBytes) {
    logMessage(FXString(rule.operation) + " : theme too large, picture left out " + name + "\n");
    return false;
  }
  return true;
}

// One picture of an archive entry. A picture that cannot be decoded, or
// that is refused, stays 1 x 1 without pixels, and widgets draw nothing
// from it.
ThemeImage* Theming::loadPicture(FXApp* app, const FXString& name, const FXArchiveBuffer& bytes,
                                 const PictureRule& rule) {
  // The image object is created even for refused data, so every member whose entry is found ends
  // up non-null.
  ThemeImage* image;
  if (rule.jpeg) {
    // Quality 75 is only a starting value; a successful load replaces it with the file's quality
    // when its table gives one.
    image = new ThemeImageJPG(app, nullptr, rule.options, 1, 1, 75);
  } else {
    image = new ThemeImagePNG(app, nullptr, rule.options, 1, 1);
  }
  FXint w = 0, h = 0;
  // The header is read from the same bytes before any pixel allocation, so admit can refuse by
  // declared size; loadFromBuffer then runs its own header check again.
  if (declaredSize(bytes, rule.jpeg, w, h) && admit(name, w, h, rule)) {
    if (rule.jpeg) {
      // The load result is not tested; the steps below run on whatever the image holds.
      static_cast<ThemeImageJPG*>(image)->loadFromBuffer(bytes);
    } else {
      static_cast<ThemeImagePNG*>(image)->loadFromBuffer(bytes);
    }
  }
  // decode and scaleBy run even on a picture that was refused or failed to load.
  if (rule.marks) image->decode(name);
  if (rule.factor > 0.0f) image->scaleBy(rule.factor);
  return image;
}

// Load one table of PNG icons; a missing entry is logged with the given
// text when there is one.
void Theming::loadIconTable(FXApp* app, const FXArchive& archive, const std::vector<ThemingEntry>& table,
                            const PictureRule& rule, const char* missing) {
  // One buffer serves every entry of the table.
  FXArchiveBuffer bytes;
  for (const ThemingEntry& entry : table) {
    FXArchiveItem* item = archive.find(entry.name);
    if (!item) {
      // missing is null for the small icons, so their absence is not logged.
      if (missing) logLine(missing + entry.name);
      continue;
    }
    // A failed read releases the buffer, so the previous entry's bytes are not decoded again under
    // this entry's name.
    if (!item->read(bytes, 0)) bytes.release();
    // Each entry found replaces its member through store, even when its picture was refused.
    store(entry.member, loadPicture(app, entry.name, bytes, rule));
  }
}

bool Theming::loadIcons(FXApp* app, const FXString& folder) {
  FXFileStream stream;
  // A missing icon.z is logged and returns false; an archive that fails to open returns false
  // without a log entry.
  if (!stream.open(folder + "/theme/icon.z", FXStreamLoad, streamBuffer)) {
    logMessage("Theming::loadIcon : missing icon file\n");
    return false;
  }
  FXArchiveCustom archive;
  if (!archive.open(&stream)) return false;
  // Both rules load PNG with IMAGE_KEEP and the icon pixel limit. They differ only in the scale
  // factor: 0.41 for the large icons and 0.23 for the small.
  const PictureRule icon{"Theming::loadIcons", false, IMAGE_KEEP, maxIconPixels, iconScale, false};
  const PictureRule small{"Theming::loadIcons", false, IMAGE_KEEP, maxIconPixels, smallIconScale, false};
  // The large table loads first, so when the theme budget runs out it is the small icons that are
  // left out.
  loadIconTable(app, archive, iconTable, icon, "Icone introuvable ");
  loadIconTable(app, archive, smallIconTable, small, nullptr);
  // The archive is closed before the stream it reads from.
  archive.close();
  stream.close();
  // Returns true even when entries were missing or refused; those are logged per entry.
  return true;
}

bool Theming::loadWidgets(FXApp* app, const FXString& folder) {
  FXFileStream stream;
  // Unlike loadIcons, a missing widget.z returns false without a log entry.
  if (!stream.open(folder + "/theme/widget.z", FXStreamLoad, streamBuffer)) return false;
  FXArchiveCustom archive;
  if (!archive.open(&stream)) return false;
  FXArchiveBuffer bytes;
  const PictureRule widget{"Theming::loadWidgets", true, ThemeImage::sharedKeep, maxWidgetPixels, 0.0f, false};
  // Plain widgets load before the stretchable pictures, so they take their share of maxThemeBytes
  // first.
  for (const ThemingEntry& entry : widgetTable) {
    FXArchiveItem* item = archive.find(entry.name);
    if (!item) {
      logLine("Widget introuvable " + entry.name);
      continue;
    }
    if (!item->read(bytes, 0)) bytes.release();
    store(entry.member, loadPicture(app, entry.name, bytes, widget));
  }
  bool first = true;
  for (const ThemingEntry& entry : slicedTable) {
    // The home page is shown at its own size; the rest are drawn large.
    const bool home = first;
    // home is true only for the first table entry, accueil, which is kept unscaled.
    first = false;
    FXArchiveItem* item = archive.find(entry.name);
    if (!item) {
      logLine("Widget redimentionnable introuvable " + entry.name);
      continue;
    }
    // A failed read releases the buffer, as in loadIconTable.
    if (!item->read(bytes, 0)) bytes.release();
    // The kind follows the name's last three characters, so "jpg" gives JPEG and anything else
    // gives PNG; marks are decoded for every stretchable picture.
    const PictureRule sliced{"Theming::loadWidgets", entry.name.right(3) == "jpg", IMAGE_KEEP, maxSlicedPixels,
                             home ? 0.0f : iconScale, true};
    store(entry.member, loadPicture(app, entry.name, bytes, sliced));
  }
  archive.close();
  stream.close();
  // The home picture is a separate file, read after the archive is closed.
  FXFileStream file;
  if (file.open(folder + "/theme/accueil.jpg", FXStreamLoad, streamBuffer)) {
    // The image is created before the checks, so fond_accueil receives an image even when the file
    // is refused.
    ThemeImageJPG* image = new ThemeImageJPG(app, nullptr, ThemeImage::sharedKeep, 1, 1, 75);
    const PictureRule home{"Theming::loadWidgets", true, ThemeImage::sharedKeep, maxHomePixels, 0.0f, false};
    ThemeImageInfo info;
    // readJPG leaves the file where it was, so loadPixels reads from the start and runs its own
    // header check again.
    if (info.readJPG(file) && admit("accueil.jpg", info.width, info.height, home)) image->loadPixels(file);
    // store is called whether or not the pixels loaded, and it retires any previous home picture.
    store(&fond_accueil, image);
    file.close();
  }
  // Returns true once widget.z and its archive opened, whatever happened to its entries or to
  // accueil.jpg.
  return true;
}

Theming::~Theming() {
  // Each member named in a table is deleted and set to null. Members that share a file name hold
  // separate images, so none is deleted twice.
  for (const std::vector<ThemingEntry>* table : {&iconTable, &smallIconTable, &widgetTable, &slicedTable}) {
    for (const ThemingEntry& entry : *table) {
      delete *entry.member;
      *entry.member = nullptr;
    }
  }
  // fond_accueil is in no table, so it is deleted on its own.
  delete fond_accueil;
  // Pictures replaced by store are freed last, when no member points at them any more.
  for (ThemeImage* image : retired) delete image;
}
