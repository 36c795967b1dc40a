-- Three data rows and two records: six lines, both lines of a row before the next row.
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo)
  VALUES (900, 'Tres linhas', 'SELECT n, nome FROM (VALUES (1, ''um''), (2, ''dois''), (3, ''tres'')) v(n, nome) ORDER BY n', 1);
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
  VALUES (1, 900, 1, 0), (2, 900, 2, 0);
INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
  VALUES (1, 1, 'V', 'FM0', 0, 'N'),
         (2, 1, 'C', NULL, 0, 'nome='),
         (2, 2, 'V', NULL, 0, 'Nome');
