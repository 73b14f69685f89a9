/*
 * Makes up random player-style names from a fixed table of countries. A name is built in three
 * draws from m_Random: first a country, then a given name and a family name from that same
 * country, so the two parts fit together. The result goes straight into the caller's text buffer.
 * The table is constant, so the random source is the only state that decides which name comes out.
 */
#include "platform/services/NameGenerator.h"

#include <array>
#include <string_view>

namespace brimful {

namespace {

// Names of one country, written in plain Latin letters so every font of the game can show them.
struct CountryNames {
    // The views point at string literals, which live as long as the program, so nothing here owns
    // or copies text. Each list needs all ten names: an eleventh would not compile, but a missing
    // one would leave an empty view that can still be drawn.
    std::array<std::string_view, 10> m_Given;
    std::array<std::string_view, 10> m_Family;
};

// The size is written out, so adding a country means raising 18 as well. Raising it without adding
// an entry would leave a country of empty names, and drawing it would give a lone space.
// AppendRandomName takes its ranges from the arrays, so it needs no change.
constexpr std::array<CountryNames, 18> kCountries{{
    // United States
    {{"James", "Emily", "Michael", "Olivia", "Ethan", "Madison", "Tyler", "Hannah", "Logan", "Avery"},
     {"Johnson", "Miller", "Davis", "Wilson", "Anderson", "Taylor", "Moore", "Jackson", "Harris", "Clark"}},
    // United Kingdom
    {{"Oliver", "Amelia", "Harry", "Isla", "George", "Poppy", "Alfie", "Freya", "Charlie", "Imogen"},
     {"Smith", "Jones", "Williams", "Brown", "Evans", "Thomas", "Roberts", "Walker", "Wright", "Hughes"}},
    // France
    {{"Louis", "Camille", "Hugo", "Chloe", "Jules", "Manon", "Lucas", "Ines", "Arthur", "Lea"},
     {"Martin", "Bernard", "Dubois", "Durand", "Lefebvre", "Moreau", "Laurent", "Girard", "Roux",
      "Fournier"}},
    // Germany
    {{"Lukas", "Mia", "Felix", "Lena", "Jonas", "Hannah", "Leon", "Emma", "Paul", "Marie"},
     {"Mueller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker", "Hoffmann",
      "Koch"}},
    // Spain
    {{"Alejandro", "Lucia", "Pablo", "Sofia", "Daniel", "Martina", "Hugo", "Paula", "Alvaro", "Carmen"},
     {"Garcia", "Fernandez", "Gonzalez", "Rodriguez", "Lopez", "Martinez", "Sanchez", "Perez", "Gomez",
      "Ruiz"}},
    // Italy
    {{"Leonardo", "Giulia", "Francesco", "Aurora", "Lorenzo", "Alice", "Matteo", "Ginevra", "Andrea",
      "Beatrice"},
     {"Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo", "Ricci", "Marino", "Greco"}},
    // Brazil
    {{"Miguel", "Helena", "Arthur", "Valentina", "Heitor", "Laura", "Davi", "Isabela", "Gabriel", "Manuela"},
     {"Silva", "Santos", "Oliveira", "Souza", "Lima", "Pereira", "Costa", "Carvalho", "Almeida", "Ribeiro"}},
    // Mexico
    {{"Santiago", "Ximena", "Mateo", "Regina", "Diego", "Camila", "Emiliano", "Renata", "Leonardo",
      "Fernanda"},
     {"Hernandez", "Ramirez", "Flores", "Torres", "Reyes", "Cruz", "Morales", "Ortiz", "Gutierrez",
      "Chavez"}},
    // Japan
    {{"Haruto", "Yui", "Sota", "Hina", "Yuto", "Sakura", "Riku", "Aoi", "Kaito", "Mei"},
     {"Sato", "Suzuki", "Takahashi", "Tanaka", "Watanabe", "Ito", "Yamamoto", "Nakamura", "Kobayashi",
      "Kato"}},
    // China
    {{"Wei", "Fang", "Hao", "Jing", "Lei", "Min", "Jun", "Xiu", "Tao", "Yan"},
     {"Wang", "Li", "Zhang", "Liu", "Chen", "Yang", "Huang", "Zhao", "Wu", "Zhou"}},
    // South Korea
    {{"Minjun", "Seoyeon", "Jiho", "Jiwoo", "Dohyun", "Haeun", "Junseo", "Sua", "Yejun", "Jimin"},
     {"Kim", "Lee", "Park", "Choi", "Jung", "Kang", "Cho", "Yoon", "Jang", "Lim"}},
    // India
    {{"Aarav", "Ananya", "Vihaan", "Diya", "Arjun", "Priya", "Rohan", "Kavya", "Ishaan", "Meera"},
     {"Sharma", "Patel", "Singh", "Kumar", "Gupta", "Reddy", "Iyer", "Nair", "Joshi", "Mehta"}},
    // Russia
    {{"Alexei", "Anastasia", "Dmitri", "Ekaterina", "Ivan", "Olga", "Sergei", "Tatiana", "Nikolai", "Irina"},
     {"Ivanov", "Smirnov", "Kuznetsov", "Popov", "Volkov", "Sokolov", "Lebedev", "Kozlov", "Novikov",
      "Morozov"}},
    // Poland
    {{"Jakub", "Zuzanna", "Kacper", "Julia", "Szymon", "Maja", "Filip", "Zofia", "Antoni", "Natalia"},
     {"Nowak", "Kowalski", "Wisniewski", "Wojcik", "Kowalczyk", "Kaminski", "Lewandowski", "Zielinski",
      "Szymanski", "Wozniak"}},
    // Turkey
    {{"Yusuf", "Zeynep", "Emir", "Elif", "Omer", "Defne", "Mustafa", "Ecrin", "Eymen", "Asel"},
     {"Yilmaz", "Kaya", "Demir", "Sahin", "Celik", "Yildiz", "Aydin", "Ozturk", "Arslan", "Dogan"}},
    // Nigeria
    {{"Chinedu", "Ngozi", "Emeka", "Adaeze", "Tunde", "Folake", "Ifeanyi", "Amaka", "Babatunde", "Yetunde"},
     {"Okafor", "Adeyemi", "Okonkwo", "Balogun", "Eze", "Nwosu", "Ogunleye", "Chukwu", "Afolabi", "Obi"}},
    // Egypt
    {{"Omar", "Nour", "Youssef", "Mariam", "Ahmed", "Salma", "Karim", "Farida", "Mostafa", "Habiba"},
     {"Hassan", "Mahmoud", "Ibrahim", "Mostafa", "Abdelrahman", "Saleh", "Farouk", "Mansour", "Nasser",
      "Fahmy"}},
    // Sweden
    {{"Erik", "Astrid", "Lars", "Ingrid", "Nils", "Elsa", "Oskar", "Maja", "Axel", "Saga"},
     {"Andersson", "Johansson", "Karlsson", "Nilsson", "Eriksson", "Larsson", "Olsson", "Persson", "Svensson",
      "Gustafsson"}},
}};

} // namespace

// The table allows 18 * 10 * 10 = 1800 draws. Nothing remembers earlier results, so the same name
// can come up again in later calls.
void NameGenerator::AppendRandomName(TextBuffer& buffer) {
    const auto Pick = [this](std::size_t count) {
        // The result is used directly as an index, so Range has to leave out its upper bound: a
        // list of 10 takes 0 to 9. The count must be above zero, which the fixed array sizes
        // ensure.
        return static_cast<std::size_t>(m_Random.Range(0, static_cast<int>(count)));
    };
    const CountryNames& country = kCountries[Pick(kCountries.size())];
    // The draws stand in separate statements to fix their order. Swapping them, or adding one
    // between them, would change the names that a given random sequence produces.
    const std::string_view given = country.m_Given[Pick(country.m_Given.size())];
    const std::string_view family = country.m_Family[Pick(country.m_Family.size())];
    // The parts are not compared, so a name present in both lists of a country can be doubled, as
    // in "Mostafa Mostafa". The buffer is not cleared here; that is left to the caller.
    buffer.Append(given).Append(" ").Append(family);
}

} // namespace brimful
